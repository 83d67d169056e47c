#!/usr/bin/env bash
# The chat list under a real pointer: the chevron a hovered row shows opens
# the chat's menu.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/chat_list_journey.py" "$1" 1280x800
