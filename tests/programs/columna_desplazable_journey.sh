#!/usr/bin/env bash
# The real program driven through the accessibility tree: a board column
# taller than the window scrolls under the wheel and shows its scrollbar.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/columna_desplazable_journey.py" "$1" 1400x900
