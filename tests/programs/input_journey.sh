#!/usr/bin/env bash
# A person's mouse and keyboard on the real program: the window dragged,
# maximised and its menu opened from its top, Tab through the welcome
# screen, and a chat used at phone width.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/input_journey.py" "$1" 1400x900
