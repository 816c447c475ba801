#!/usr/bin/env bash
# A throw-away PostgreSQL 15 server for the tests of the ODBC layer against a
# real networked server: 127.0.0.1, a free port, a data folder of its own.
#   scripts/test-postgres.sh start FOLDER   # prints the connection string
#   scripts/test-postgres.sh stop FOLDER
# As root the server runs as the postgres user, which PostgreSQL requires.
set -euo pipefail

action="$1"
folder="$2"
bin=/usr/lib/postgresql/15/bin
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u postgres --)
fi

case "$action" in
start)
  mkdir -p "$folder"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$folder"; fi
  port=""
  for candidate in $(seq 55432 55532); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      port="$candidate"
      break
    fi
  done
  [ -n "$port" ] || { echo "test-postgres: no free port" >&2; exit 1; }
  "${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U kelvo --auth=trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1
  "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
    -o "-p $port -k $folder -c listen_addresses=127.0.0.1" start >/dev/null
  "${as_owner[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U kelvo kelvo
  # UseDeclareFetch: the driver fetches rows in blocks instead of holding the whole result.
  echo "Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=kelvo;Uid=kelvo;Pwd=kelvo;UseDeclareFetch=1;Fetch=4096"
  ;;
stop)
  if [ -d "$folder/data" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
  ;;
esac
