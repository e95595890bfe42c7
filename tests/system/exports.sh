#!/usr/bin/env bash
# Checks what the shipped libraries export and, on Windows, what they import.
#
#   exports.sh BIN_FOLDER [OBJDUMP_FOR_WINDOWS]
set -euo pipefail
bin=$1 objdump=${2:-}

exports() {
  if [[ $objdump ]]; then
    "$objdump" -p "$bin/$1.dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[.*\] //p'
  else
    nm -D --defined-only --format=just-symbols "$bin/$1.so"
  fi
}

check() {
  local library=$1
  shift
  [[ $objdump ]] || set -- $(sed -E 's/\b_(\w+)@[0-9]+/\1/g' <<<"$*")
  diff <(printf '%s\n' "$@" | sort) <(exports "$library" | sort)

  [[ $objdump ]] || return 0
  local windows='comdlg32|kernel32|msvcrt|ole32|setupapi|shell32|user32|winmm'
  if "$objdump" -p "$bin/$library.dll" | grep 'DLL Name' | grep -viE ": ($windows|drmdwt)\.dll"; then
    echo "$library imports more than Windows and the DRM decoder" && return 1
  fi
}

check NOXA_DspLib _InitDspLib@28 _DecodeCmdDspLib@12 _GetIppError@0
check ExtIOmc_NOXA_MIRUX InitHW OpenHW StartHW StopHW CloseHW SetHWLO GetHWLO GetHWSR SetCallback \
  SetCallbackNoxa SetCallbackNoGui Cmd_ExtIO GetHwConfNum SetHwConf GetHwConf GetHwConfInfo
check NOXA_basic_USB_FX3 InitBasicLibUsb_fx3 _IsDllProcessON@0 FindDeviceCount_fx3 \
  FindDeviceInfo_fx3 ReadSN_fx3 SetFwUpdateToRamOptions_fx3 ResetDevice_fx3
