#!/usr/bin/env bash
# Installs a build, and builds the README's host against the installed package alone.
#
#   install.sh PROJECT_FOLDER BUILD_FOLDER [TOOLCHAIN_FILE]
set -euo pipefail
project=$1 build=$2 toolchain=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

sed -n '/^```c$/,/^```$/{/^```/!p}' "$project/README.md" >host.c
diff host.c "$project/examples/minimal_host.c"
cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Host C)
find_package(Noxa 2 REQUIRED)
add_executable(host host.c)
target_link_libraries(host Noxa::NOXA_DspLib Noxa::NOXA_basic_USB_FX3)
EOF
cmake --install "$build" --prefix installed
cmake -G Ninja -B build -DCMAKE_PREFIX_PATH="$work/installed" ${toolchain:+--toolchain "$toolchain"}
cmake --build build
[[ $toolchain ]] || echo | build/host
