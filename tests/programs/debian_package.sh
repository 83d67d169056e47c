#!/usr/bin/env bash
# The Debian package CPack builds from the build folder: named zavilo, its
# Depends listing the shared libraries the program links (from
# dpkg-shlibdeps) and what it loads by name at run time, holding the same
# install layout as `cmake --install`, with stripped binaries.
# Argument: the build's bin directory.
set -euo pipefail
build_dir=$(cd "${1:?bin directory}/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FALLO: $*" >&2; exit 1; }

(cd "$build_dir" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || fail "cpack falló: $(cat "$work/cpack.log")"
deb=$(ls "$work"/zavilo_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack no dejó un paquete: $(cat "$work/cpack.log")"

[ "$(dpkg-deb -f "$deb" Package)" = zavilo ] || fail "el paquete no se llama zavilo"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libgtkmm-3.0-1v5 libsoup-3.0-0 libsqlite3-0 libgstreamer1.0-0 libdbusmenu-glib4 \
               glib-networking gstreamer1.0-plugins-good gstreamer1.0-libav; do
  echo "$depends" | grep -q "\b$package\b" || fail "Depends no nombra $package: $depends"
done
! echo "$depends" | grep -q zavilo || fail "Depends nombra las bibliotecas del propio paquete: $depends"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/zavilo ./usr/lib/zavilo/zavilo ./usr/lib/zavilo/lib/libzavilo_app.so \
            ./usr/lib/zavilo/lib/libzavilo_system_tray_plugin.so ./usr/share/zavilo/assets/logo/zavilo_logo.png \
            ./usr/share/applications/com.zavilo.zavilo.desktop ./usr/share/icons/hicolor/256x256/apps/com.zavilo.zavilo.png; do
  echo "$contents" | grep -q " $path\( \|$\)" || fail "el paquete no trae $path"
done

dpkg-deb -x "$deb" "$work/root"
for binary in "$work/root/usr/lib/zavilo/zavilo" "$work/root/usr/lib/zavilo/lib/"*.so; do
  ! readelf -S "$binary" | grep -q "\.debug_info" || fail "$(basename "$binary") no está despojado"
done
echo "ok: paquete Debian con sus dependencias y la instalación completa"
