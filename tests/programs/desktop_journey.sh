#!/usr/bin/env bash
# The desktop through the runner's plugins in the real program: a chat link
# from a second start, the emoji menu, copy and paste, and the close button
# without a tray.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/desktop_journey.py" "$1" 1400x900
