#!/usr/bin/env bash
# Lays out the project's C and C++ files as .clang-format says; with --check,
# changes nothing and fails, naming the files, when one is not laid out so.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h' | grep -v '/node_modules/')
if [ "${1:-}" = "--check" ]; then
  if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/kelvo-format.$$; then
    grep -o '^[^:]*\.\(c\|cpp\|h\):' /tmp/kelvo-format.$$ | sort -u | sed 's/:$//; s/^/format: not laid out: /' >&2
    rm -f /tmp/kelvo-format.$$
    echo "format: run 'bash scripts/format.sh' to lay them out" >&2
    exit 1
  fi
  rm -f /tmp/kelvo-format.$$
else
  clang-format -i "${files[@]}"
fi
