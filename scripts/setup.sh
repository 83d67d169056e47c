#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  # toolchain: clang 16 builds everything (GCC 12 miscompiles coroutines);
  # its runtime brings the sanitizers and libFuzzer, llvm-16 the symbolizer
  # that names the lines of a sanitizer's report
  build-essential clang-16 libclang-rt-16-dev llvm-16 cmake ninja-build pkg-config ccache
  # core: GLib loop, HTTP and WebSocket, TLS, cache, text, JSON
  libglib2.0-dev libsoup-3.0-dev glib-networking libsqlite3-dev libicu-dev
  nlohmann-json3-dev libsecret-1-dev shared-mime-info
  libsigc++-2.0-dev
  # screens and desktop integration
  libgtkmm-3.0-dev libgdk-pixbuf-2.0-dev librsvg2-dev libpoppler-glib-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libqrencode-dev
  libayatana-appindicator3-dev libnotify-dev
  # emoji in messages, reactions and the emoji picker are drawn in colour
  fonts-noto-color-emoji
  # animated stickers are written as GIF, which gdk-pixbuf can read but not write
  libgif-dev
  # voice notes: the base plugins bring playbin, decodebin, audioconvert and
  # audiotestsrc; the good ones the level meter, mp4mux, qtdemux and the
  # PulseAudio source and sink; libav the AAC encoder and decoder (Debian
  # ships no other AAC encoder); the tools give gst-inspect-1.0 to check them
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
  # the tray's menu, exported over D-Bus beside its StatusNotifierItem
  libdbusmenu-glib-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth dbus dbus-bin
  # window checks in the runner's program tests; a light window manager so
  # the journeys move, maximise and open the window's menu as on a desktop
  xdotool x11-utils openbox
  # an independent iCalendar parser that checks the calendar export
  python3-icalendar
  # the end-to-end journeys through the accessibility tree, and their screenshots
  python3-pyatspi at-spi2-core imagemagick
  # desktop services on the tests' private bus: a stand-in notification
  # daemon, and the check of the installed .desktop entry
  python3-dbusmock desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
