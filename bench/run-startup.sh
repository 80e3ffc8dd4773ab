#!/usr/bin/env bash
# Start of orvocrm, from the process's start until its login dialog is on
# screen, for the build's copy (build/bin/orvocrm) and the installed copy
# (/usr/bin/orvocrm, from the package), alternating, on one virtual display.
# Each copy finds an embedded database, so neither stops at the first-start
# offer. Needs the package installed (scripts/package.sh, then apt install).
#   bash bench/run-startup.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
rounds="${1:-5}"
[ -x /usr/bin/orvocrm ] || { echo "Install the package first: sudo apt install ./build/orvo_*.deb" >&2; exit 1; }
[ -f build/bin/ORVO.db ] || bash scripts/make-demo.sh build/bin

work="$(mktemp -d /tmp/orvo-startup.XXXXXX)"
xvfb_pid=""
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The installed copy's user: a home of its own with the demo company.
export HOME="$work/home"
mkdir -p "$HOME"
printf 'access=%s\nsa-password=x%s\ndemo-password=y%s\n' "${ORVO_ACCESS_CODE:-mobvalt}" "$RANDOM$RANDOM" "$RANDOM$RANDOM" |
    /usr/bin/orvobuild --server "(Local)" --os-auth --demo /usr/share/orvo/demo.sql 2>/dev/null

display=":$((200 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
sleep 1

now_ms() {
    local t="${EPOCHREALTIME/[.,]/}"
    echo $((t / 1000))
}

# Milliseconds from starting the program until the login dialog is visible.
time_to_login() { # folder program
    local start pid
    start=$(now_ms)
    (cd "$1" && exec "$2" >>"$work/$(basename "$2").log" 2>&1) &
    pid=$!
    until xdotool search --onlyvisible --name '^用户登陆$' >/dev/null 2>&1; do
        kill -0 $pid 2>/dev/null || { echo "$2 ended:" >&2; cat "$work/$(basename "$2").log" >&2; return 1; }
        sleep 0.01
    done
    echo $(($(now_ms) - start))
    kill $pid
    wait $pid 2>/dev/null || true
}

build=()
installed=()
time_to_login "$root/build/bin" ./orvocrm >/dev/null # warms the caches
time_to_login "$HOME" /usr/bin/orvocrm >/dev/null
for _ in $(seq "$rounds"); do
    build+=("$(time_to_login "$root/build/bin" ./orvocrm)")
    installed+=("$(time_to_login "$HOME" /usr/bin/orvocrm)")
done
spread() {
    local sorted
    sorted=($(printf '%s\n' "$@" | sort -n))
    echo "${sorted[0]} / ${sorted[$(((${#sorted[@]} - 1) / 2))]} / ${sorted[-1]}"
}
echo "start to login dialog, ms (min / median / max of $rounds):"
echo "  build/bin/orvocrm  $(spread "${build[@]}")"
echo "  /usr/bin/orvocrm   $(spread "${installed[@]}")"
