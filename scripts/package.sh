#!/usr/bin/env bash
# Builds the Debian package in $BUILD_DIR (default: build): the program, the
# component library and its header, the CMake package, the pkg-config file,
# the schema scripts and the desktop entry, stripped, with the dependencies
# dpkg-shlibdeps finds plus Qt's translations, the platform plugins and the
# fonts. Prints the package's path.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
rm -f "$BUILD_DIR"/kelvo-report_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/kelvo-report_*.deb
