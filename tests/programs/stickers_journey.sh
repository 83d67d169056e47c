#!/usr/bin/env bash
# The sticker panel as a person meets it in the real program: the emoji
# menu's sticker tab with the user's stickers and the pack, and a new
# sticker from a picture chosen in the desktop's own open dialog.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/stickers_journey.py" "$1" 1400x900
