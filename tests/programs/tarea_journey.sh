#!/usr/bin/env bash
# The real program at desktop width: a task opens from its mark on a
# message, its title is edited, a subtask is added and Ctrl+S saves.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/tarea_journey.py" "$1" 1280x800
