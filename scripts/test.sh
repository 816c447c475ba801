#!/usr/bin/env bash
# Builds the project, then runs every test with CTest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/build.sh
# Every C and C++ file is laid out as .clang-format says.
bash scripts/format.sh --check
BUILD_DIR="${BUILD_DIR:-build}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# A throw-away PostgreSQL server for the tests of the ODBC layer, stopped at the end.
postgres="$(mktemp -d /tmp/kelvo-postgres.XXXXXX)"
chmod 755 "$postgres"
trap 'bash scripts/test-postgres.sh stop "$postgres"' EXIT
if KELVO_TEST_POSTGRES="$(bash scripts/test-postgres.sh start "$postgres")"; then
  export KELVO_TEST_POSTGRES
else
  # The other tests still run; the server's own words say why it did not start.
  echo "test: the PostgreSQL test server did not start; its tests are skipped" >&2
  cat "$postgres"/*.log >&2 2>/dev/null || true
  unset KELVO_TEST_POSTGRES
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error --timeout 600 -j "$(nproc)"
