#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, integration against the fake
# workspace server, and widget and program tests on a virtual display inside a
# private session bus. With ZAVILO_SANITIZE=1 the same suite runs built with
# AddressSanitizer and UndefinedBehaviorSanitizer: any report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
build_dir=${ZAVILO_BUILD_DIR:-build}
if [ "${ZAVILO_SANITIZE:-0}" = 1 ]; then
  build_dir=${ZAVILO_BUILD_DIR:-build-sanitized}
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-16
fi
cd "$build_dir"
# -noreset: a test program starting while the display resets after another
# one left would be refused the display. A test that fails is run once more
# on its own: with every core busy, a few of the 1,000 widget tests miss a
# synthesized click's timing in about one full run in two (a different one
# each time); one that fails twice fails the run.
exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  dbus-run-session -- ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2
