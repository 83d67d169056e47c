#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, integration against the fake
# workspace server, and widget and program tests on a virtual display inside a
# private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
cd "${ZAVILO_BUILD_DIR:-build}"
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- ctest --output-on-failure --parallel "$(nproc)"
