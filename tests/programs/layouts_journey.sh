#!/usr/bin/env bash
# The workspace's bars at every width, clicked as a person clicks them, with
# the window resized between widths as a person drags its edge.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/layouts_journey.py" "$1" 1400x900
