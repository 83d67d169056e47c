#!/usr/bin/env bash
# The real program at desktop width: a group's information opened from the
# chat header, the group renamed there, and the agents hub opened from the
# main menu.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/info_del_grupo_journey.py" "$1" 1280x800
