#!/usr/bin/env bash
# Sets up, builds and opens the application against the local fake workspace
# server with its seeded workspace. The server keeps what happens in it in
# $XDG_DATA_HOME/zavilo-fake-server, so a later run goes on where this one
# stopped; it stops when the app closes.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
bin="${ZAVILO_BUILD_DIR:-build}/bin"

server_pid=""
if [ -x "$bin/zavilo-fake-server" ]; then
  "$bin/zavilo-fake-server" --port 8787 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  # The app starts once the server listens; a server that could not start
  # (its port taken, a state it cannot read) has said why, and nothing opens.
  for _ in $(seq 100); do
    if ! kill -0 "$server_pid" 2>/dev/null; then
      wait "$server_pid" || exit $?
      exit 1
    fi
    (exec 3<>/dev/tcp/127.0.0.1/8787) 2>/dev/null && break
    sleep 0.05
  done
fi
"$bin/zavilo" "$@"
