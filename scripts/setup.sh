#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Idempotent: quiet and quick when everything is already there. When another
# install holds the package manager, it waits for it (ZAVILO_APT_WAIT
# seconds, by default 300) before it decides what is missing, and gives up
# with a message if it is still held by then.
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
  # the cold-start benchmark hears from the X server when a window is first drawn
  libxdamage-dev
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

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
wait_limit=${ZAVILO_APT_WAIT:-300}

# The packages dpkg does not report ready: fully installed, or only waiting
# for the triggers that the install that unpacked them runs at its end.
# Those unpacked or half-configured belong to an install still under way
# (or one that broke off, which installing them again mends).
missing_packages() {
  local -A state=()
  local name status p
  while IFS=$'\t' read -r name status; do
    state[$name]=$status
  done < <(dpkg-query -W -f='${Package}\t${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
  for p in "${packages[@]}"; do
    case "${state[$p]:-}" in
      installed | triggers-pending | triggers-awaited) ;;
      *) echo "$p" ;;
    esac
  done
}

# Whether another program holds one of the package manager's locks.
package_manager_busy() {
  "${as_root[@]}" lslocks --noheadings --output PATH 2>/dev/null | grep -qxF \
    -e /var/lib/dpkg/lock-frontend -e /var/lib/dpkg/lock -e /var/lib/apt/lists/lock -e /var/cache/apt/archives/lock
}

wait_for_package_manager() {
  package_manager_busy || return 0
  echo "Another install is using the package manager; waiting up to ${wait_limit}s for it to finish..."
  local waited
  for ((waited = 0; waited < wait_limit; waited++)); do
    sleep 1
    package_manager_busy || return 0
  done
  echo "The package manager is still in use by another install after ${wait_limit}s." >&2
  echo "Let it finish, or stop it, and run this again (ZAVILO_APT_WAIT sets how long to wait)." >&2
  exit 1
}

mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] && exit 0
wait_for_package_manager
mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another install may start between the wait and these: apt then waits too.
apt_wait=(-o "DPkg::Lock::Timeout=$wait_limit")
"${as_root[@]}" apt-get "${apt_wait[@]}" update -qq
"${as_root[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
