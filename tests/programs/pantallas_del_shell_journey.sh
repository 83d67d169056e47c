#!/usr/bin/env bash
# The shell's own screens as a person meets them, at desktop and phone
# widths: the welcome screen's logo, the linking screen after a failure, the
# licence page reached from the settings, and a theme switch.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/pantallas_del_shell_journey.py" "$1" 1400x900
