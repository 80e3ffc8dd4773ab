#!/usr/bin/env bash
# The address-book benchmark: bash bench/run-handbook.sh [N]
# (default 50000 entries in 20 groups x 10 categories, for the demo operator)
#
# Builds the suite, makes a fresh bench database on SQLite and on a private
# PostgreSQL server, fills the demo operator's book and times in one run,
# alternating:
#   - orvo_bench_handbook --mode first-paint (the whole process, until the
#     list has painted its first entries and the record count has arrived),
#   - the engine's own client printing the same rows (the whole book's list
#     in name order) and their count;
# then one full run of the screen (the four view styles in turn, the name
# search, peak memory). On PostgreSQL both connect as the demo operator, so
# the address book's row-level security is in force for both.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_ENGINES
# (default "sqlite postgres"), ORVO_BENCH_BIN (use the programs of this folder
# instead of building with scripts/build.sh), ORVO_ACCESS_CODE.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
entries="${1:-50000}"
runs="${ORVO_BENCH_RUNS:-5}"
owner=00000003 # the demo operator's employee number

programs=(orvo_bench_handbook)
source bench/common.sh

columns="lxrbh, xm, gzdw, dwdz, bgdh, cz, nc, xb, dz, yb, dh, sj, cf, email, oicq, wz, csrq, jnr, jnnr"
book="select $columns from txl where lxrlbbh in (select lxrlbbh from lxrlb where lxrzbh in (select lxrzbh from lxrz where syrbh = '$owner'))"
counting="select count(*) from ($book) listed"

screen() { # engine mode
    if [ "$1" = sqlite ]; then
        "$bin/orvo_bench_handbook" --server "$sqlite_db" --os-auth --owner "$owner" --mode "$2" </dev/null
    else
        printf 'login=demo\npassword=%s\n' "$demo_password" |
            "$bin/orvo_bench_handbook" --server "$pg_server" --owner "$owner" --mode "$2"
    fi
}

# The SQLite shell has no Chinese collation: it prints the same rows in code order.
client() { # engine
    if [ "$1" = sqlite ]; then
        sqlite3 "$sqlite_db" "$book order by xm, lxrbh; $counting;"
    else
        PGPASSWORD="$demo_password" psql -X -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U demo -d orvo \
            -c "$book order by xm collate zh, lxrbh" -c "$counting"
    fi
}

timed() {
    local start
    start=$(now_ms)
    if ! "$@" >/dev/null; then
        echo "failed: $*" >&2
        return 1
    fi
    echo $(($(now_ms) - start))
}

results="$work/results.txt"
: >"$results"
for engine in ${ORVO_BENCH_ENGINES:-sqlite postgres}; do
    echo "== $engine: filling $entries entries for $owner"
    if [ "$engine" = sqlite ]; then
        "$bin/orvo_bench_handbook" --server "$sqlite_db" --os-auth --owner "$owner" --fill "$entries"
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$bin/orvo_bench_handbook" --server "$pg_server" --owner "$owner" --fill "$entries"
    fi
    timed screen "$engine" first-paint >/dev/null # warm the caches once, untimed
    timed client "$engine" >/dev/null
    screens=() inside=() clients=()
    for round in $(seq "$runs"); do
        start=$(now_ms)
        line="$(screen "$engine" first-paint)"
        screens+=($(($(now_ms) - start)))
        inside+=("$(figure first_paint_ms "$line")")
        clients+=("$(timed client "$engine")")
        echo "  round $round: screen ${screens[-1]} ms (${inside[-1]} ms from main), client ${clients[-1]} ms"
    done
    line="$(screen "$engine" full)"
    echo "  full run: $line"
    ratio=$(awk -v s="$(median "${screens[@]}")" -v c="$(median "${clients[@]}")" 'BEGIN { printf "%.2f", s / c }')
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' \
        "$engine" "$(figure count "$line")" "$(spread "${clients[@]}")" "$(spread "${screens[@]}")" \
        "$(spread "${inside[@]}")" "$(figure open_ms "$line")" "$ratio" "$(figure small_icons_ms "$line")" \
        "$(figure list_ms "$line")" "$(figure details_ms "$line")" "$(figure large_icons_ms "$line")" \
        "$(figure search_ms "$line") ($(figure selected "$line"); $(figure search_rows_ms "$line"))" "$(figure peak_rss_mb "$line")" \
        "$(figure pages_held "$line")" >>"$results"
done

echo
echo "The address book; $runs rounds; $(nproc) cores; times in ms"
echo "| engine | entries | client, same rows | screen, whole process | screen, from main | of it, opening |" \
    "ratio | small icons | list | details | large icons | name search (selected; of it statements) | peak RSS MB | pages held |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
cat "$results"
