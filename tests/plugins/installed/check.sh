#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds a C++ host with the
# CMake package and a C host with pkg-config against it, and runs both.
#   check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
here=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null

cmake -S "$here/cxx" -B "$prefix/cxx" -DCMAKE_PREFIX_PATH="$prefix/usr" >/dev/null
cmake --build "$prefix/cxx" >/dev/null
export LD_LIBRARY_PATH="$prefix/usr/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export QT_QPA_PLATFORM=offscreen
"$prefix/cxx/host"

export PKG_CONFIG_PATH="$prefix/usr/lib/pkgconfig"
cc "$here/c/host.c" -o "$prefix/c-host" $(pkg-config --cflags --libs kelvoreport)
"$prefix/c-host"
echo "installed hosts: both ran"
