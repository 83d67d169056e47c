#!/usr/bin/env bash
# Polls and events as a person meets them in the real program: a poll
# written through the attach menu with a closing time, voted and its votes
# seen; an event answered, its attendance opened and exported to a calendar
# file; a seeded location shown as a map.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/encuestas_journey.py" "$1" 1400x900
