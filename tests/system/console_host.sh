#!/usr/bin/env bash
# Uses the console host as a newcomer would.
#
#   console_host.sh BIN_FOLDER
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The folder must work when it is copied elsewhere.
cp -r "$1" bin
host=bin/console_host

# Listens until a line matches, and then presses Ctrl-C.
listen_until() {
  local pattern=$1
  shift
  env --default-signal=INT $host --seconds 60 "$@" >log &
  until grep -q "$pattern" log; do kill -0 $! && sleep 0.1 || { cat log && return 1; }; done
  kill -INT $!
  wait $!
}

lasts_a_second() { (($(soxi -s "$1") >= $(soxi -r "$1"))); }

listen_until 'stereo  NOXA FM: Live from the simulated band'
grep -x 'Saved ./audio000.wav' log
lasts_a_second audio000.wav

listen_until '^ 3.0 s' --frequency 7.25e6 --mode am --config 0 --record-iq
lasts_a_second iq000.wav
$host --play iq000.wav
lasts_a_second audio000.wav
sox audio000.wav -n trim 0.5 stat 2>&1 | grep -E 'frequency: +(99|100).$'

$host --help | grep -q -- --record-iq
for mistake in --bogus '--mode fm' '--config 7' --seconds '--play missing.wav' '--play log'; do
  if $host $mistake >out 2>&1; then exit 1; fi
  [[ $(wc -l <out) == 1 ]] && grep '^Error: ' out || exit 1
done
