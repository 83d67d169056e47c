#!/usr/bin/env bash
# The phone's home and chat screens, and the PDF viewer, with a real pointer
# at 560, 800 and 1280 px.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/inicio_del_telefono_journey.py" "$1" 1400x900
