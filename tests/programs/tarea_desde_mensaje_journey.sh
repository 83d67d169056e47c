#!/usr/bin/env bash
# The real program under a person's mouse and keyboard: a message made a
# task from its menu, with a group, an assignee, a due date and two
# subtasks, then a new task from a private chat's header.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/tarea_desde_mensaje_journey.py" "$1" 1280x800
