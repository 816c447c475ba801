#!/usr/bin/env bash
# Builds the project, then runs "kelvo-report manager": opens the report
# manager as a host application would, on the demo catalogue (built under
# ~/.local/share/kelvo-report/demo when missing), and runs until the manager
# is closed. Arguments are passed on (e.g. --view 3, --user 5, or
# --connection STR for another catalogue). Without a display it says so and
# shows the product working headless: a demo catalogue of its own, and a
# demo report written as PDF and as an Excel workbook into a folder it names.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run: no display is set, so the report manager (a window) cannot open; the reports run without one."
  out="$(mktemp -d "${TMPDIR:-/tmp}/kelvo-report-demo.XXXXXX")"
  program="$BUILD_DIR/src/app/kelvo-report"
  connection="$("$program" demo "$out/catalogue" | head -n 1)"
  for format in pdf xlsx; do
    "$program" run --connection "$connection" --report 2 --format "$format" --output "$out/report-2.$format"
  done
  echo "run: the demo catalogue and report 2 as PDF and Excel are in $out"
  ls -l "$out"
  exit 0
fi
exec "$BUILD_DIR/src/app/kelvo-report" manager "$@"
