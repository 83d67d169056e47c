#!/usr/bin/env bash
# An installed bundle: the desktop entry passes desktop-file-validate, is
# named by the application id, handles "zavilo:" links, and its icon and
# program are where it says.
# Argument: the build's bin directory.
set -euo pipefail
build_dir="$(cd "${1:?bin directory}/.." && pwd)"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build_dir" --prefix /usr >/dev/null
entry="$stage/usr/share/applications/com.zavilo.zavilo.desktop"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
grep -qx 'MimeType=x-scheme-handler/zavilo;' "$entry" || fail "not the handler of zavilo: links"
grep -qx 'Icon=com.zavilo.zavilo' "$entry" || fail "icon not named by the application id"
[ -f "$stage/usr/share/icons/hicolor/256x256/apps/com.zavilo.zavilo.png" ] || fail "icon not installed"
[ -x "$stage/usr/bin/zavilo" ] || fail "program not on the path"
[ -f "$stage/usr/lib/zavilo/data/assets/logo/tray_mono_badge.png" ] || fail "tray icons not in the bundle"
echo "ok: desktop entry"
