#!/usr/bin/env bash
# The real program driven through the accessibility tree: a person opens the
# "Equipo" section at desktop and phone widths, sees people with their
# status, makes and sets a status of her own colour, and visits a team.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/equipo_journey.py" "$1" 1400x900
