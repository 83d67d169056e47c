#!/usr/bin/env bash
# A group chat under a real pointer: a sender's name opens that member's
# profile and nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/group_chat_journey.py" "$1" 1280x800
