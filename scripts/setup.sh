#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, and the
# Node.js modules of the statement grammar check. Does nothing when they are
# all present; uses sudo unless run as root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

PACKAGES=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libqt6sql6-odbc libqt6sql6-sqlite
  qt6-translations-l10n
  libicu-dev libsqlite3-dev libgtest-dev libgmock-dev libxlsxwriter-dev zlib1g-dev pkg-config
  unixodbc unixodbc-dev odbcinst libsqliteodbc tdsodbc
  xvfb xauth fonts-farsiweb fonts-dejavu-core libgl-dev sqlite3 unzip poppler-utils
  # The layout check of the C++ files.
  clang-format
  postgresql-15 odbc-postgresql
  # The Debian package's library dependencies are found with these.
  file dpkg-dev
)
# Node.js and npm run the statement grammar check; a machine that has them
# from elsewhere (npm bundled with another Node.js) keeps its own.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(nodejs npm)
fi

# The grammars of SQL Server and Oracle, pinned with their hashes in
# tests/grammar/package-lock.json. Without the npm registry the grammar
# check is skipped, and says so; nothing else needs them.
install_grammar_modules() {
  if [ ! -d tests/grammar/node_modules/antlr4ts-sql ]; then
    echo "setup: installing the statement grammar modules"
    if ! (cd tests/grammar && npm ci --no-audit --no-fund); then
      rm -rf tests/grammar/node_modules
      echo "setup: the npm registry cannot be reached: the statement grammar check will be skipped" >&2
    fi
  fi
}

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_grammar_modules
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${SUDO[@]}" apt-get update
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${PACKAGES[@]}"
install_grammar_modules
