#!/usr/bin/env bash
# Builds the project, then runs every test with CTest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# A throw-away PostgreSQL server for the tests of the ODBC layer, stopped at the end.
postgres="$(mktemp -d /tmp/kelvo-postgres.XXXXXX)"
chmod 755 "$postgres"
trap 'bash scripts/test-postgres.sh stop "$postgres"' EXIT
KELVO_TEST_POSTGRES="$(bash scripts/test-postgres.sh start "$postgres")"
export KELVO_TEST_POSTGRES

ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error --timeout 600 -j "$(nproc)"
