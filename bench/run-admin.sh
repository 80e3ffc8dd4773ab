#!/usr/bin/env bash
# The maintenance client's benchmark: bash bench/run-admin.sh
#
# Builds the suite and a fresh bench database on SQLite and on a private
# PostgreSQL server (bench/common.sh), fills it with 100 000 customers and then:
#   - times, alternating, the backup (orvo_bench_admin --mode backup: the
#     whole process, with its check) against the engine's own tool run by
#     hand (sqlite3 ".backup", pg_dump -Fc);
#   - adds 1 000 000 operation-log rows and times, alternating, the log viewer
#     to its first painted rows (the whole process, --mode first-paint) against
#     the engine's client printing the same rows in the same order; a run of
#     --mode log in each round reports the operator menu, an operator chosen
#     and a time filter, and the peak memory.
# Every figure is given as min / median / max.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_ENGINES
# (default "sqlite postgres"), ORVO_BENCH_BIN, ORVO_ACCESS_CODE (as for
# bench/run-customers.sh), ORVO_BENCH_CUSTOMERS (default 100000),
# ORVO_BENCH_LOG_ROWS (default 1000000).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
runs="${ORVO_BENCH_RUNS:-5}"
customers="${ORVO_BENCH_CUSTOMERS:-100000}"
log_rows="${ORVO_BENCH_LOG_ROWS:-1000000}"

programs=(orvo_bench_admin)
source bench/common.sh

admin() { # engine options...
    local engine="$1"
    shift
    if [ "$engine" = sqlite ]; then
        "$bin/orvo_bench_admin" --server "$sqlite_db" --os-auth "$@" </dev/null
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" | "$bin/orvo_bench_admin" --server "$pg_server" "$@"
    fi
}

# The check the backup makes of its copy, alone.
check() { # engine file
    if [ "$1" = sqlite ]; then
        sqlite3 "$2" "pragma integrity_check"
    else
        pg_restore --list "$2"
    fi
}

by_hand() { # engine file
    if [ "$1" = sqlite ]; then
        sqlite3 "$sqlite_db" ".backup '$2'"
    else
        pg_dump -Fc -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -f "$2" orvo
    fi
}

listing="select * from czrz order by czy, czsj"
client() { # engine statement
    if [ "$1" = sqlite ]; then
        sqlite3 "$sqlite_db" "$2;"
    else
        psql -X -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo -c "$2"
    fi
}

ms() { # command... ; wall milliseconds, output discarded
    local start
    start=$(now_ms)
    "$@" >/dev/null
    echo $(($(now_ms) - start))
}

backups="$work/backups.txt" views="$work/views.txt"
: >"$backups"
: >"$views"
for engine in ${ORVO_BENCH_ENGINES:-sqlite postgres}; do
    echo "== $engine: filling $customers customers"
    fill "$engine" "$customers"
    ours=() theirs=() checks=()
    admin "$engine" --mode backup --file "$work/warm.bak" >/dev/null
    for round in $(seq "$runs"); do
        rm -f "$work/ours.bak" "$work/theirs.bak"
        ours+=("$(ms admin "$engine" --mode backup --file "$work/ours.bak")")
        theirs+=("$(ms by_hand "$engine" "$work/theirs.bak")")
        checks+=("$(ms check "$engine" "$work/ours.bak")")
        echo "  backup round $round: orvo ${ours[-1]} ms, by hand ${theirs[-1]} ms, the check alone ${checks[-1]} ms"
    done
    ratio=$(awk -v a="$(median "${ours[@]}")" -v b="$(median "${theirs[@]}")" 'BEGIN { printf "%.2f", a / b }')
    printf '| %s | %s | %s | %s | %s | %s / %s |\n' "$engine" "$(spread "${ours[@]}")" "$(spread "${theirs[@]}")" \
        "$ratio" "$(spread "${checks[@]}")" \
        "$(du -k "$work/ours.bak" | cut -f1)" "$(du -k "$work/theirs.bak" | cut -f1)" >>"$backups"

    echo "== $engine: adding $log_rows log rows"
    admin "$engine" --mode fill-log --rows "$log_rows"
    admin "$engine" --mode first-paint >/dev/null # warm the caches once, untimed
    screens=() prints=() menus=() operators=() filters=() rss=()
    for round in $(seq "$runs"); do
        start=$(now_ms)
        admin "$engine" --mode first-paint >/dev/null
        screens+=($(($(now_ms) - start)))
        line="$(admin "$engine" --mode log)"
        menus+=("$(figure menu_ms "$line")")
        operators+=("$(figure operator_ms "$line")")
        filters+=("$(figure filter_ms "$line")")
        rss+=("$(figure peak_rss_mb "$line")")
        prints+=("$(ms client "$engine" "$listing")")
        echo "  viewer round $round: $line; whole ${screens[-1]} ms; client ${prints[-1]} ms"
    done
    ratio=$(awk -v a="$(median "${screens[@]}")" -v b="$(median "${prints[@]}")" 'BEGIN { printf "%.2f", a / b }')
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$engine" "$(spread "${screens[@]}")" "$(spread "${prints[@]}")" \
        "$ratio" "$(spread "${menus[@]}")" "$(spread "${operators[@]}")" "$(spread "${filters[@]}")" \
        "$(spread "${rss[@]}")" >>"$views"
done

echo
echo "Backup of the bench database ($customers customers); $runs rounds; $(nproc) cores; times in ms"
echo "| engine | orvo_bench_admin --mode backup | by hand | ratio | of it, the check alone | size KB (orvo / by hand) |"
echo "|---|---|---|---|---|---|"
cat "$backups"
echo
echo "Log viewer over $log_rows log rows; $runs rounds; times in ms"
echo "| engine | viewer to first paint (whole process) | client printing the rows | ratio | operator menu |" \
    "operator chosen | time filter | peak RSS MB |"
echo "|---|---|---|---|---|---|---|---|"
cat "$views"
