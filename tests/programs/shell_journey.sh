#!/usr/bin/env bash
# The real program driven through the accessibility tree: a new user
# activates the invitation "BIENVENIDA" and reaches the workspace, then a
# restart lands straight in it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/shell_journey.py" "$1" 1280x800
