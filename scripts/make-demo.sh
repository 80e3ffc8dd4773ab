#!/usr/bin/env bash
# Builds the embedded demo database in the program folder given as $1, with
# fresh random passwords for "sa" and the demo operator "demo". The passwords
# go to a file only the current user can read; they are never printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$1"
logins="$bin/ORVO-demo-logins.txt"

random_password() {
    head -c 12 /dev/urandom | base64 | tr -d '/+='
}

sa_password="$(random_password)"
demo_password="$(random_password)"

if ! printf 'access=%s\nsa-password=%s\ndemo-password=%s\n' \
        "${ORVO_ACCESS_CODE:-mobvalt}" "$sa_password" "$demo_password" |
        "$bin/orvobuild" --server "(Local)" --os-auth --demo schema/data/demo.sql; then
    echo "The demo database could not be built." >&2
    exit 1
fi

(
    umask 077
    cat >"$logins" <<TEXT
Orvo demo database ($bin/ORVO.db)
服务器名: (Local)
CRM client (orvocrm)        用户名: demo  口令: $demo_password
Maintenance client (orvoadmin) 用户名: sa    口令: $sa_password
TEXT
)
echo "Demo database ready. Log in to server (Local) as \"demo\"; the passwords are in $logins (readable only by you)."
