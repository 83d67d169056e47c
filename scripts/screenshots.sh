#!/bin/sh
# Renders the shared UI's named views to PNG under Xvfb, in the light, dark
# and high-contrast themes, for review by eye.
#   scripts/screenshots.sh [build dir] [output dir] [view ...]
set -eu
build=${1:-build}
out=${2:-$build/screenshots}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
programa="$build/bin/zavilo-vistas"
if [ ! -x "$programa" ]; then
  echo "screenshots: build $programa first (cmake --build $build --target zavilo-vistas)" >&2
  exit 1
fi
mkdir -p "$out"
vistas=${*:-$("$programa")}
for vista in $vistas; do
  for tema in claro oscuro alto; do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$programa" "$vista" "$out/$vista-$tema.png" "$tema"
    echo "$out/$vista-$tema.png"
  done
done
