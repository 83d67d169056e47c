#!/usr/bin/env bash
# The demo lasts: a person comes back with "ANA-VUELVE", writes to a chat and
# closes; the fake server is killed without warning; both start again and the
# program lands straight in the workspace, the message in its chat.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/demo_again_journey.py" "$1" 1280x800
