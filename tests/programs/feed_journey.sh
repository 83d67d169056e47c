#!/usr/bin/env bash
# The real program driven with the pointer through the X server: a chat's
# photo, right click, selection and reactions pill, at desktop and phone width.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/feed_journey.py" "$1" 1280x800
