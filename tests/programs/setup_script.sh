#!/usr/bin/env bash
# scripts/setup.sh against a package manager of its own making (dpkg-query,
# lslocks, apt-get and sleep stood in for on PATH, so nothing is installed
# and nothing sleeps): packages dpkg reports ready are not installed again,
# an install under way is waited for and its packages asked about again, a
# package manager that stays busy ends the run with a message, and what is
# really missing is installed with apt waiting for its lock too.
set -euo pipefail
setup=$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FALLO: $*" >&2
  exit 1
}

fakes="$work/bin"
mkdir -p "$fakes"
# States by package ("state", then "state.after" once the busy install ends);
# a package not listed is installed, one marked "-" dpkg has never heard of.
cat >"$fakes/dpkg-query" <<'EOF'
#!/usr/bin/env bash
shift 2
status=0
for p in "$@"; do
  s=$(awk -v p="$p" '$1 == p { print $2 }' "$FAKE/state")
  case "$s" in
    -) echo "dpkg-query: no packages found matching $p" >&2; status=1 ;;
    "") printf '%s\tinstalled\n' "$p" ;;
    *) printf '%s\t%s\n' "$p" "$s" ;;
  esac
done
exit $status
EOF
cat >"$fakes/lslocks" <<'EOF'
#!/usr/bin/env bash
echo /var/lib/apt/lists/lock-otro
[ ! -e "$FAKE/busy" ] || echo /var/lib/dpkg/lock-frontend
EOF
cat >"$fakes/sleep" <<'EOF'
#!/usr/bin/env bash
n=$(($(cat "$FAKE/sleeps" 2>/dev/null || echo 0) + 1))
echo "$n" >"$FAKE/sleeps"
if [ -e "$FAKE/free_after" ] && [ "$n" -ge "$(cat "$FAKE/free_after")" ]; then
  rm -f "$FAKE/busy"
  cp "$FAKE/state.after" "$FAKE/state"
fi
EOF
cat >"$fakes/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$FAKE/apt"
EOF
cat >"$fakes/sudo" <<'EOF'
#!/usr/bin/env bash
exec "$@"
EOF
chmod +x "$fakes"/*

# Runs the setup in a fresh stand-in: `state` lines, then what the case
# arranges; leaves its status in $status and its output in $FAKE/out.
run() {
  export FAKE="$work/$1"
  mkdir -p "$FAKE"
  printf '%s\n' "$2" >"$FAKE/state"
  : >"$FAKE/apt"
  status=0
  PATH="$fakes:$PATH" ZAVILO_APT_WAIT=5 "$setup" >"$FAKE/out" 2>&1 || status=$?
}

# Ready, or only waiting for triggers: nothing to do, no wait.
run ready "cmake	triggers-pending
xvfb	triggers-awaited"
[ "$status" -eq 0 ] || fail "ready: estado $status: $(cat "$FAKE/out")"
[ ! -s "$FAKE/apt" ] || fail "ready: instaló $(cat "$FAKE/apt")"
[ ! -e "$FAKE/sleeps" ] || fail "ready: esperó"

# An install under way holds the lock, its packages half done: wait, ask again.
export FAKE="$work/finishing"
mkdir -p "$FAKE"
touch "$FAKE/busy"
echo 3 >"$FAKE/free_after"
printf 'cmake\tinstalled\n' >"$FAKE/state.after"
run finishing "cmake	half-configured"
[ "$status" -eq 0 ] || fail "finishing: estado $status: $(cat "$FAKE/out")"
[ ! -s "$FAKE/apt" ] || fail "finishing: instaló $(cat "$FAKE/apt")"
[ "$(cat "$FAKE/sleeps")" -eq 3 ] || fail "finishing: esperó $(cat "$FAKE/sleeps") veces"
grep -q "waiting up to 5s" "$FAKE/out" || fail "finishing: no dijo que esperaba: $(cat "$FAKE/out")"

# The lock stays held: give up after the wait, saying what to do.
export FAKE="$work/stuck"
mkdir -p "$FAKE"
touch "$FAKE/busy"
run stuck "ninja-build	unpacked"
[ "$status" -eq 1 ] || fail "stuck: estado $status"
[ ! -s "$FAKE/apt" ] || fail "stuck: llamó a apt-get: $(cat "$FAKE/apt")"
[ "$(cat "$FAKE/sleeps")" -eq 5 ] || fail "stuck: esperó $(cat "$FAKE/sleeps") veces"
grep -q "still in use by another install after 5s" "$FAKE/out" || fail "stuck: sin mensaje: $(cat "$FAKE/out")"

# Missing for real: installed, apt itself waiting for the lock as long.
run missing "xdotool	-
openbox	config-files"
[ "$status" -eq 0 ] || fail "missing: estado $status: $(cat "$FAKE/out")"
grep -qx -- "-o DPkg::Lock::Timeout=5 update -qq" "$FAKE/apt" || fail "missing: $(cat "$FAKE/apt")"
grep -qx -- "-o DPkg::Lock::Timeout=5 install -y -qq --no-install-recommends xdotool openbox" "$FAKE/apt" ||
  fail "missing: $(cat "$FAKE/apt")"
echo "ok: setup.sh pregunta a dpkg, espera al gestor de paquetes y solo instala lo que falta"
