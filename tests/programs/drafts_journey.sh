#!/usr/bin/env bash
# The real program at desktop width: what is typed in one chat stays with
# that chat while another chat is written to, and a chat opens from the
# accessibility action of its row.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/drafts_journey.py" "$1" 1280x800
