# Sourced: a throwaway PostgreSQL cluster in a temporary folder, owned by an
# unprivileged user, listening on loopback only.
#   pg_private_start  sets PG_PRIVATE_PORT, PG_PRIVATE_PASSWORD, PG_PRIVATE_DIR
#   pg_private_stop   stops it and removes the folder

pg_private_bin() {
    ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1
}

pg_private_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

pg_private_free_port() {
    local port
    for port in $(seq 55432 55532); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

pg_private_start() {
    local bin
    bin="$(pg_private_bin)"
    PG_PRIVATE_DIR="$(mktemp -d /tmp/orvo-pg.XXXXXX)"
    PG_PRIVATE_PORT="$(pg_private_free_port)"
    PG_PRIVATE_PASSWORD="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
    [ "$(id -u)" -eq 0 ] && chown postgres "$PG_PRIVATE_DIR"
    local pwfile="$PG_PRIVATE_DIR/pw"
    printf '%s\n' "$PG_PRIVATE_PASSWORD" >"$pwfile"
    [ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"
    chmod 600 "$pwfile"
    pg_private_as_owner "$bin/initdb" -D "$PG_PRIVATE_DIR/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=peer --auth-host=scram-sha-256 --pwfile="$pwfile" >"$PG_PRIVATE_DIR/initdb.log"
    rm -f "$pwfile"
    pg_private_as_owner "$bin/pg_ctl" -D "$PG_PRIVATE_DIR/data" -w -l "$PG_PRIVATE_DIR/server.log" \
        -o "-c listen_addresses=127.0.0.1 -p $PG_PRIVATE_PORT -k $PG_PRIVATE_DIR -c fsync=off" start >/dev/null
    echo "Private PostgreSQL server on 127.0.0.1:$PG_PRIVATE_PORT"
}

pg_private_stop() {
    [ -n "${PG_PRIVATE_DIR:-}" ] || return 0
    pg_private_as_owner "$(pg_private_bin)/pg_ctl" -D "$PG_PRIVATE_DIR/data" -m fast stop >/dev/null 2>&1 || true
    rm -rf "$PG_PRIVATE_DIR"
    PG_PRIVATE_DIR=
}
