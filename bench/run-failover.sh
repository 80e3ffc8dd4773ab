#!/usr/bin/env bash
# The failover drill: bash bench/run-failover.sh
#
# A pg_auto_failover monitor and two PostgreSQL nodes on 127.0.0.1 (three
# private data folders and ports, as the postgres user; every connection, the
# manager's own included, with a password). orvobuild builds the bench
# database through the two-host server name; the standby is checked for the
# suite's roles and row-level security. 8 writers save customers on one plain
# server and on the set, for the price of synchronous replication. Then 4
# writers save customers and sales documents through the screens' saving code
# while the primary's machine dies (its manager and its Postgres killed with
# SIGKILL); the figures are the time until a save succeeds on the new
# primary, the saves refused meanwhile with their message, and the
# acknowledged saves missing afterwards. Finally the old primary comes back
# as the new standby. The last two lines are
#   writes resumed after N s
#   acknowledged saves lost: N
#
# Environment: ORVO_DRILL_SECONDS (how long the writers run, default 60),
# ORVO_DRILL_CRASH_AFTER (seconds before the primary dies, default 10), and as
# for run-customers.sh (ORVO_BENCH_BIN, ORVO_ACCESS_CODE).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${ORVO_DRILL_SECONDS:-60}"
crash_after="${ORVO_DRILL_CRASH_AFTER:-10}"

bash scripts/install-deps.sh pg-auto-failover-cli postgresql-15-auto-failover

programs=(orvo_bench_failover orvo_bench_writers)
source bench/common.sh

pgbin="$(pg_private_bin)"
# Outside $work, which only this account may enter.
set_dir="$(mktemp -d /tmp/orvo-drill.XXXXXX)"
set_password="$(random_password)"
declare -A keeper port

as_postgres() {
    pg_private_as_owner env -u PGPASSWORD PATH="$pgbin:$PATH" PGPASSFILE="$set_dir/pgpass" XDG_CONFIG_HOME="$set_dir/config" \
        XDG_DATA_HOME="$set_dir/share" XDG_RUNTIME_DIR="$set_dir/run" "$@"
}

# The processes of a node's manager and its Postgres: the session its manager
# was started in (never this script's own), and the server processes, which
# each have a session of their own.
node_processes() { # node
    local postmaster sid
    postmaster="$(head -n 1 "$set_dir/$1/postmaster.pid" 2>/dev/null || true)"
    [ -n "$postmaster" ] || return 0
    sid="$(ps -o sid= -p "$postmaster" | tr -d ' ' || true)"
    if [ -n "$sid" ] && [ "$sid" != "$(ps -o sid= -p $$ | tr -d ' ')" ]; then
        ps -o pid= -s "$sid" || true
    fi
    pgrep -P "$postmaster" || true
}

# A command of the manager as postgres, its output in the node's log, shown when it fails.
logged() { # node command...
    local node="$1"
    shift
    if ! as_postgres "$@" >>"$set_dir/$node.log" 2>&1; then
        tail -n 20 "$set_dir/$node.log" >&2
        return 1
    fi
}

start_keeper() { # node
    as_postgres setsid pg_autoctl run --pgdata "$set_dir/$1" >>"$set_dir/$1.log" 2>&1 &
    keeper[$1]=$!
}

stop_set() {
    local node pids
    for node in "${!keeper[@]}"; do
        as_postgres pg_autoctl stop --pgdata "$set_dir/$node" >/dev/null 2>&1 || true
    done
    sleep 3
    for node in "${!keeper[@]}"; do
        pids="$(node_processes "$node")"
        [ -n "$pids" ] && kill -KILL $pids 2>/dev/null || true
        wait "${keeper[$node]}" 2>/dev/null || true
    done
    rm -rf "$set_dir"
}
trap 'stop_set; cleanup' EXIT

psql_node() { # node database — statements on standard input
    as_postgres psql -X -q -At -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "${port[$1]}" -U postgres -d "$2"
}

# "a:primary b:secondary" as the monitor sees the nodes.
node_states() {
    echo "SELECT string_agg(nodename || ':' || reportedstate, ' ' ORDER BY nodename) FROM pgautofailover.node" |
        psql_node monitor pg_auto_failover 2>/dev/null || true
}

wait_for_states() { # expected seconds
    local deadline=$((SECONDS + $2))
    until [ "$(node_states)" = "$1" ]; do
        if [ $SECONDS -ge $deadline ]; then
            echo "the nodes did not reach \"$1\" (now \"$(node_states)\"); logs in $set_dir" >&2
            return 1
        fi
        sleep 1
    done
}

wait_for_server() { # node database
    local attempt
    for attempt in $(seq 60); do
        echo "SELECT 1" | psql_node "$1" "$2" >/dev/null 2>&1 && return 0
        sleep 1
    done
    echo "$1 does not answer; see $set_dir/$1.log" >&2
    return 1
}

free_ports() { # count — distinct free loopback ports
    local candidate=56400 found=0
    while [ $found -lt "$1" ]; do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            echo "$candidate"
            found=$((found + 1))
        fi
        candidate=$((candidate + 1))
    done
}

init_node() { # node — our own initdb: peer on the socket, passwords on TCP
    as_postgres initdb -D "$set_dir/$1" -U postgres -E UTF8 --locale=C.UTF-8 --auth-local=peer \
        --auth-host=scram-sha-256 --no-sync --pwfile="$set_dir/pw" >/dev/null
    # fsync off as on the single bench server, so that the two are compared
    # for the replication alone; a process killed loses nothing from the
    # system's cache either way.
    printf "unix_socket_directories = '%s'\nfsync = off\n" "$set_dir/run" |
        as_postgres tee -a "$set_dir/$1/postgresql.conf" >/dev/null
}

create_node() { # node
    logged "$1" pg_autoctl create postgres --pgdata "$set_dir/$1" --pgport "${port[$1]}" --pghost 127.0.0.1 \
        --hostname 127.0.0.1 --listen 127.0.0.1 --name "$1" --auth scram-sha-256 --no-ssl \
        --monitor "postgres://autoctl_node@127.0.0.1:${port[monitor]}/pg_auto_failover?sslmode=disable"
    # A primary that reaches neither the monitor nor its standby for this long
    # demotes itself, before the monitor may promote the standby.
    logged "$1" pg_autoctl config set --pgdata "$set_dir/$1" timeout.network_partition_timeout 6
    start_keeper "$1"
}

echo "== pg_auto_failover: a monitor and two nodes on 127.0.0.1"
mkdir -p "$set_dir/run"
printf '%s\n' "$set_password" >"$set_dir/pw"
# One password for the manager's roles and postgres; the file is the postgres user's alone.
printf '127.0.0.1:*:*:*:%s\n' "$set_password" >"$set_dir/pgpass"
chmod 600 "$set_dir/pw" "$set_dir/pgpass"
chmod 700 "$set_dir/run"
[ "$(id -u)" -eq 0 ] && chown -R postgres "$set_dir"
read -r port[monitor] port[a] port[b] <<<"$(free_ports 3 | tr '\n' ' ')"

init_node monitor
logged monitor pg_autoctl create monitor --pgdata "$set_dir/monitor" --pgport "${port[monitor]}" \
    --hostname 127.0.0.1 --listen 127.0.0.1 --auth scram-sha-256 --no-ssl
start_keeper monitor
wait_for_server monitor pg_auto_failover
printf "ALTER ROLE autoctl_node PASSWORD '%s'\n" "$set_password" | psql_node monitor pg_auto_failover
# The monitor's failover timing (README, "两台服务器"): unhealthy after 8 s
# without an answer, promotion 10 s after that at the latest.
psql_node monitor pg_auto_failover >/dev/null <<'SQL'
ALTER SYSTEM SET pgautofailover.health_check_period = '2s';
ALTER SYSTEM SET pgautofailover.node_considered_unhealthy_timeout = '8s';
ALTER SYSTEM SET pgautofailover.primary_demote_timeout = '10s';
SELECT pg_reload_conf();
SQL

init_node a
create_node a
wait_for_states "a:single" 120
wait_for_server a postgres
printf "ALTER ROLE pgautofailover_replicator PASSWORD '%s';\nALTER ROLE pgautofailover_monitor PASSWORD '%s';\n" \
    "$set_password" "$set_password" | psql_node a postgres
create_node b
wait_for_states "a:primary b:secondary" 180
rm -f "$set_dir/pw"
set_server="127.0.0.1:${port[a]},127.0.0.1:${port[b]}"
echo "primary a on ${port[a]}, standby b on ${port[b]}, monitor on ${port[monitor]}"
echo "synchronous_standby_names on a: $(echo 'SHOW synchronous_standby_names' | psql_node a postgres)"

echo "== orvobuild through the server name $set_server"
printf 'access=%s\nlogin=postgres\npassword=%s\nsa-password=%s\ndemo-password=%s\n' \
    "$access" "$set_password" "$sa_password" "$demo_password" |
    "$bin/orvobuild" --server "$set_server" --script "$postgres_script" --demo schema/data/demo.sql \
        2>"$work/build-set.log" || { cat "$work/build-set.log" >&2; exit 1; }
standby_check="$(psql_node b orvo <<'SQL'
SELECT (SELECT COUNT(*) FROM pg_roles WHERE rolname IN ('orvo_users', 'orvo_admins', 'orvo_owner', 'sa'))
    || ' roles, row-level security on countinfo: ' || (SELECT relrowsecurity FROM pg_class WHERE relname = 'countinfo')
    || ', rights rows: ' || (SELECT COUNT(*) FROM orvo_rights)
SQL
)"
echo "on the standby: $standby_check"

echo "== 8 writers, 200 customers each: one server, then the two-server set"
writers_on() { # server password
    printf 'login=postgres\npassword=%s\n' "$2" | "$bin/orvo_bench_writers" --server "$1" --writers 8 --customers 200
}
single_line="$(writers_on "$pg_server" "$PG_PRIVATE_PASSWORD")"
echo "one server: $single_line"
set_line="$(writers_on "$set_server" "$set_password")"
echo "two servers: $set_line"
single_ms="$(figure elapsed_ms "$single_line")"
set_ms="$(figure elapsed_ms "$set_line")"
echo "two servers / one server: $(awk -v a="$set_ms" -v b="$single_ms" 'BEGIN { printf "%.2f", a / b }')"

echo "== 4 writers for $seconds s; the primary's machine dies after $crash_after s"
crash_file="$work/crash"
printf 'login=postgres\npassword=%s\n' "$set_password" |
    "$bin/orvo_bench_failover" --server "$set_server" --writers 4 --seconds "$seconds" --crash-file "$crash_file" \
        >"$work/drill.out" 2>"$work/drill.err" &
drill=$!
sleep "$crash_after"
kill -KILL $(node_processes a)
echo "$(now_ms) ${port[a]}" >"$crash_file"
wait "${keeper[a]}" 2>/dev/null || true
unset 'keeper[a]'
drill_status=0
wait "$drill" || drill_status=$?
cat "$work/drill.out"
echo "nodes after the failover: $(node_states)"

echo "== the old primary comes back as the standby"
start_keeper a
wait_for_states "a:secondary b:primary" 300
echo "nodes: $(node_states)"

resumed_ms="$(figure resumed_ms "$(cat "$work/drill.out")")"
lost="$(figure lost "$(cat "$work/drill.out")")"
echo "writes resumed after $(awk -v ms="${resumed_ms:--1}" 'BEGIN { printf (ms < 0 ? "never" : "%.1f"), ms / 1000 }') s"
echo "acknowledged saves lost: ${lost:-unknown}"
exit $drill_status
