#!/usr/bin/env bash
# Sending one's location as a person does it in the real program: the attach
# menu offers "Ubicación" because GeoClue answers on the system bus (a
# stand-in of ours on a bus of the journey's own), the sheet shows the map
# and the fix, and the sent location shows as a bubble in the chat.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/ubicacion_journey.py" "$1" 1400x900
