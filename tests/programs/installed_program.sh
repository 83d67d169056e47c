#!/usr/bin/env bash
# An install staged under DESTDIR, as a desktop gets it: the program on the
# path, the bundle and its libraries under lib/zavilo, the assets under
# share/zavilo, the desktop entry (the handler of "zavilo:" links, accepted
# by desktop-file-validate) and the icon in the hicolor theme. The installed
# program runs from there: it loads its libraries from beside itself, never
# from the build tree (the PDF library too, which the core opens once the
# first frame is up), and shows its window with the icon from its assets.
set -euo pipefail
source "$(dirname "$0")/runner_lib.bash"
runner_enter_sessions "$@"
bin=${1:?bin directory}
build_dir=$(cd "$bin/.." && pwd)

stage=$RUNNER_WORK/stage
DESTDIR="$stage" cmake --install "$build_dir" --prefix /usr >/dev/null
root=$stage/usr
bundle=$root/lib/zavilo

plugins=(emoji_picker file_chooser time_zone_name application_access engine_context pasteboard_image
         audio_recorder display_list rich_clipboard system_tray url_launcher window_manager)
files=(lib/zavilo/zavilo lib/zavilo/lib/libzavilo_app.so lib/zavilo/lib/libzavilo_core.so
       lib/zavilo/lib/libzavilo_engine.so lib/zavilo/lib/libzavilo_pdf.so share/zavilo/assets/logo/zavilo_logo.png
       share/zavilo/assets/logo/tray_mono_badge.png share/applications/com.zavilo.zavilo.desktop
       share/icons/hicolor/256x256/apps/com.zavilo.zavilo.png)
for plugin in "${plugins[@]}"; do files+=("lib/zavilo/lib/libzavilo_${plugin}_plugin.so"); done
for file in "${files[@]}"; do
  [ -f "$root/$file" ] || fail "falta $file en la instalación"
done
[ "$(readlink "$root/bin/zavilo")" = ../lib/zavilo/zavilo ] || fail "bin/zavilo no lleva al programa del paquete"
[ "$(readlink "$bundle/data")" = ../../share/zavilo ] || fail "los recursos no están junto al programa"
[ -x "$root/bin/zavilo" ] || fail "el programa no está en el camino"
for library in "$bundle/zavilo" "$bundle"/lib/*.so; do
  if readelf -d "$library" | grep -E "R(UN)?PATH" | grep -q "$build_dir"; then
    fail "$(basename "$library") busca bibliotecas en la carpeta de compilación"
  fi
done

entry=$root/share/applications/com.zavilo.zavilo.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rechazó la entrada"
grep -qx 'Exec=zavilo %u' "$entry" || fail "la entrada no arranca el programa del camino"
grep -qx 'MimeType=x-scheme-handler/zavilo;' "$entry" || fail "no maneja los enlaces zavilo:"
grep -qx 'Icon=com.zavilo.zavilo' "$entry" || fail "el ícono no lleva el id de la aplicación"

# The installed program, with its own folders for what it keeps.
export XDG_CONFIG_HOME=$RUNNER_WORK/config XDG_DATA_HOME=$RUNNER_WORK/data XDG_CACHE_HOME=$RUNNER_WORK/cache
runner_start "$root/bin/zavilo"
pid=$RUNNER_LAST_PID
window=$(runner_wait_for_window "$pid")
! xprop -id "$window" _NET_WM_ICON | grep -q "not found" || fail "la ventana no tomó el ícono de sus recursos"
# The preload after the first frame opens the PDF library on its worker.
for _ in $(seq 100); do
  grep -q 'libzavilo_pdf\.so' "/proc/$pid/maps" && break
  sleep 0.1
done
loaded=$(grep -o '/[^ ]*libzavilo_[a-z_]*\.so' "/proc/$pid/maps" | sort -u)
[ "$(echo "$loaded" | grep -c .)" -eq $((4 + ${#plugins[@]})) ] || fail "bibliotecas cargadas: $loaded"
! echo "$loaded" | grep -qv "^$bundle/lib/" || fail "cargó bibliotecas de otro lugar: $loaded"
runner_stop "$pid"
echo "ok: instalado en su lugar, la entrada es válida y el programa instalado abre su ventana"
