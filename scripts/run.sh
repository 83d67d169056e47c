#!/usr/bin/env bash
# Sets up, builds and opens the application against the local fake workspace
# server with its seeded workspace. The server stops when the app closes.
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
fi
"$bin/zavilo" "$@"
