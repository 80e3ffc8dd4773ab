#!/usr/bin/env bash
# Checks the package that scripts/package.sh built, as a new user would meet
# it: lintian, the menu entries and the AppStream file must be clean; then the
# package is installed, an ordinary user with an empty home builds the demo
# company with orvobuild's command line, logs in to orvocrm and orvoadmin on a
# virtual display (screenshots in build/package-check/), and the package is
# removed again, leaving that user's files in place. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
deb=$(ls "$root"/build/orvo_*.deb)
out="$root/build/package-check"
rm -rf "$out"
mkdir -p "$out"

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
bash scripts/install-deps.sh packaging

fail() {
    echo "package check: $*" >&2
    exit 1
}

echo "== lintian"
lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

echo "== menu entries and AppStream"
unpacked="$out/unpacked"
dpkg-deb -x "$deb" "$unpacked"
for entry in "$unpacked"/usr/share/applications/*.desktop; do
    said="$(desktop-file-validate "$entry" 2>&1)" || fail "$entry: $said"
    [ -z "$said" ] || fail "$entry: $said"
done
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
rm -rf "$unpacked"

echo "== install"
"${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null
for program in orvocrm orvoadmin orvobuild; do
    [ -x /usr/bin/$program ] || fail "/usr/bin/$program is missing"
    grep -q "^Exec=$program\$" /usr/share/applications/$program.desktop || fail "no menu entry runs $program"
done

# An ordinary user with an empty home.
user=orvocheck
home="$(mktemp -d /tmp/orvo-check-home.XXXXXX)"
# The user's scripts and screenshots, outside his home and the source tree.
work="$(mktemp -d /tmp/orvo-check-work.XXXXXX)"
cleanup() {
    "${sudo[@]}" userdel "$user" 2>/dev/null || true
    "${sudo[@]}" rm -rf "$home" "$work"
}
trap cleanup EXIT
"${sudo[@]}" userdel "$user" 2>/dev/null || true
"${sudo[@]}" useradd --home-dir "$home" --no-create-home --shell /bin/bash "$user"
"${sudo[@]}" chown "$user:" "$home" "$work"
"${sudo[@]}" chmod 700 "$home"
as_user() {
    "${sudo[@]}" runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

echo "== the demo company, as $user"
random_password() { head -c 12 /dev/urandom | base64 | tr -d '/+='; }
sa_password="$(random_password)"
demo_password="$(random_password)"
printf 'access=%s\nsa-password=%s\ndemo-password=%s\n' "${ORVO_ACCESS_CODE:-mobvalt}" "$sa_password" "$demo_password" |
    as_user orvobuild --server "(Local)" --os-auth --demo /usr/share/orvo/demo.sql ||
    fail "orvobuild could not build the demo database"
db="$home/.local/share/orvo/ORVO.db"
[ "$("${sudo[@]}" stat -c %a "$db")" = 600 ] || fail "$db is missing or readable by others"

echo "== orvocrm and orvoadmin, as $user, on a virtual display"
# Runs as the user inside xvfb-run: starts a client, logs in, keeps a screenshot.
"${sudo[@]}" tee "$work/login.sh" >/dev/null <<'SCRIPT'
#!/usr/bin/env bash
set -euo pipefail
program="$1" title="$2" login="$3" password="$4" shot="$5"
"$program" >"$shot.log" 2>&1 &
pid=$!
dialog=""
for _ in $(seq 100); do
    dialog=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$dialog" ] && break
    kill -0 $pid 2>/dev/null || { echo "$program ended before its login dialog" >&2; exit 1; }
    sleep 0.2
done
[ -n "$dialog" ] || { echo "$program showed no login dialog \"$title\"" >&2; kill $pid; exit 1; }
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
sleep 0.5
if [ -n "$login" ]; then
    xdotool type --delay 30 "$login"
    xdotool key Tab
fi
xdotool type --delay 30 "$password"
# In the login dialog Return moves to the next field; Tab then space presses OK.
xdotool key Tab space
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || break
    sleep 0.2
done
sleep 3
import -window root "$shot"
if ! kill -0 $pid 2>/dev/null; then
    echo "$program ended after the login" >&2
    exit 1
fi
if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
    echo "$program still shows its login dialog" >&2
    kill $pid
    exit 1
fi
kill $pid
wait $pid 2>/dev/null || true
SCRIPT
"${sudo[@]}" chmod 755 "$work/login.sh"
run_client() { # program title login password
    local ok=0
    as_user xvfb-run -a -s "-screen 0 1280x800x24" "$work/login.sh" "$1" "$2" "$3" "$4" "$work/$1.png" || ok=$?
    "${sudo[@]}" cp "$work/$1.png" "$work/$1.png.log" "$out/" 2>/dev/null || true
    [ $ok -eq 0 ] || fail "$1: the login did not succeed (see $out/$1.png.log)"
    echo "$1: logged in; screenshot $out/$1.png"
}
run_client orvocrm "用户登陆" demo "$demo_password"
"${sudo[@]}" grep -q '^CrmDBUser=demo$' "$home/.config/orvo/KELDOR.INI" || fail "orvocrm did not remember its login"
run_client orvoadmin "系统登录" "" "$sa_password"

echo "== remove"
"${sudo[@]}" apt-get remove -y -qq orvo >/dev/null
[ ! -e /usr/bin/orvocrm ] || fail "/usr/bin/orvocrm is still there"
for kept in "$db" "$home/.config/orvo/KELDOR.INI"; do
    "${sudo[@]}" test -f "$kept" || fail "$kept was removed with the package"
done
echo "Package check passed: $(basename "$deb")"
