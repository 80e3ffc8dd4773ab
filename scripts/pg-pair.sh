# Two throwaway PostgreSQL servers on 127.0.0.1: a primary and a standby with
# synchronous streaming replication, no failover manager. The failover test
# plays the manager's part with the commands below.
#
# Sourced:
#   pg_pair_start   sets PG_PAIR_DIR, PG_PAIR_SERVERS ("127.0.0.1:P1,127.0.0.1:P2")
#                   and PG_PAIR_PASSWORD (of the superuser postgres)
#   pg_pair_stop    stops both servers and removes the folder
# Run:
#   bash pg-pair.sh DIR crash NODE     stops NODE (a or b) the hard way
#   bash pg-pair.sh DIR promote NODE   makes the standby NODE the primary
#   bash pg-pair.sh DIR rejoin NODE    makes NODE a fresh standby of the other node

source "$(dirname "${BASH_SOURCE[0]}")/pg-private.sh"

pg_pair_port() { cat "$PG_PAIR_DIR/$1/port"; }
pg_pair_other() { [ "$1" = a ] && echo b || echo a; }

pg_pair_as_owner() {
    pg_private_as_owner env PGPASSFILE="$PG_PAIR_DIR/pgpass" "$@"
}

pg_pair_psql() { # NODE SQL
    pg_pair_as_owner "$(pg_private_bin)/psql" -h 127.0.0.1 -p "$(pg_pair_port "$1")" -U postgres -d postgres \
        -v ON_ERROR_STOP=1 -Atqc "$2"
}

pg_pair_node_start() { # NODE
    local dir="$PG_PAIR_DIR/$1"
    pg_pair_as_owner "$(pg_private_bin)/pg_ctl" -D "$dir/data" -w -l "$dir/server.log" \
        -o "-c listen_addresses=127.0.0.1 -p $(pg_pair_port "$1") -k $dir -c fsync=off" start >/dev/null
}

pg_pair_node_stop() { # NODE — quietly, also when it is not running
    pg_pair_as_owner "$(pg_private_bin)/pg_ctl" -D "$PG_PAIR_DIR/$1/data" -m fast stop >/dev/null 2>&1 || true
}

pg_pair_crash() { # NODE
    pg_pair_as_owner "$(pg_private_bin)/pg_ctl" -D "$PG_PAIR_DIR/$1/data" -m immediate stop >/dev/null
}

# NODE becomes a standby of the other node, copied from it afresh; the other
# node then waits for it on every commit.
pg_pair_rejoin() { # NODE
    local node="$1" primary
    primary="$(pg_pair_other "$node")"
    pg_pair_node_stop "$node"
    pg_private_as_owner rm -rf "$PG_PAIR_DIR/$node/data"
    pg_pair_as_owner "$(pg_private_bin)/pg_basebackup" -h 127.0.0.1 -p "$(pg_pair_port "$primary")" -U postgres \
        -D "$PG_PAIR_DIR/$node/data" -X stream --checkpoint=fast
    local conf="$PG_PAIR_DIR/$node/data/postgresql.auto.conf"
    # The copy is a standby and must not wait for a standby of its own once promoted.
    pg_private_as_owner sed -i '/^synchronous_standby_names/d' "$conf"
    printf "primary_conninfo = 'host=127.0.0.1 port=%s user=postgres passfile=%s application_name=%s'\n" \
        "$(pg_pair_port "$primary")" "$PG_PAIR_DIR/pgpass" "$node" | pg_private_as_owner tee -a "$conf" >/dev/null
    pg_private_as_owner touch "$PG_PAIR_DIR/$node/data/standby.signal"
    pg_pair_node_start "$node"
    pg_pair_psql "$primary" "ALTER SYSTEM SET synchronous_standby_names = '$node'" >/dev/null
    pg_pair_psql "$primary" "SELECT pg_reload_conf()" >/dev/null
}

pg_pair_start() {
    local bin
    bin="$(pg_private_bin)"
    PG_PAIR_DIR="$(mktemp -d /tmp/orvo-pair.XXXXXX)"
    PG_PAIR_PASSWORD="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
    mkdir "$PG_PAIR_DIR/a" "$PG_PAIR_DIR/b"
    printf '%s\n' "$PG_PAIR_PASSWORD" >"$PG_PAIR_DIR/pw"
    printf '127.0.0.1:*:*:postgres:%s\n' "$PG_PAIR_PASSWORD" >"$PG_PAIR_DIR/pgpass"
    chmod 600 "$PG_PAIR_DIR/pw" "$PG_PAIR_DIR/pgpass"
    [ "$(id -u)" -eq 0 ] && chown -R postgres "$PG_PAIR_DIR"
    pg_pair_as_owner "$bin/initdb" -D "$PG_PAIR_DIR/a/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=peer --auth-host=scram-sha-256 --no-sync --pwfile="$PG_PAIR_DIR/pw" >"$PG_PAIR_DIR/initdb.log"
    rm -f "$PG_PAIR_DIR/pw"
    pg_private_free_port >"$PG_PAIR_DIR/a/port"
    pg_pair_node_start a
    pg_private_free_port >"$PG_PAIR_DIR/b/port"
    pg_pair_rejoin b
    PG_PAIR_SERVERS="127.0.0.1:$(pg_pair_port a),127.0.0.1:$(pg_pair_port b)"
    echo "Private PostgreSQL pair on $PG_PAIR_SERVERS"
}

pg_pair_stop() {
    [ -n "${PG_PAIR_DIR:-}" ] || return 0
    pg_pair_node_stop a
    pg_pair_node_stop b
    rm -rf "$PG_PAIR_DIR"
    PG_PAIR_DIR=
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    PG_PAIR_DIR="$1"
    case "$2" in
    crash) pg_pair_crash "$3" ;;
    promote) pg_pair_as_owner "$(pg_private_bin)/pg_ctl" -D "$PG_PAIR_DIR/$3/data" -w promote >/dev/null ;;
    rejoin) pg_pair_rejoin "$3" ;;
    *) echo "usage: pg-pair.sh DIR crash|promote|rejoin a|b" >&2; exit 2 ;;
    esac
fi
