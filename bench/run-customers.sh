#!/usr/bin/env bash
# The customer-screen benchmark: bash bench/run-customers.sh [N...]
# (default 10000 100000 1000000 customers, two contact persons each)
#
# Builds the suite, makes a fresh bench database on SQLite and on a private
# PostgreSQL server and, for each size in turn (filling up to it), times in
# one run, alternating:
#   - orvo_bench_customers --mode first-paint (the whole process, until the
#     screen's first rows are painted; the count follows),
#   - orvo_bench_floor, the toolkit's floor: a bare Qt program showing an
#     empty 1280 x 800 table, the whole process,
#   - the engine's own client printing the screen's listing and its count
#     (the full listing), and
#   - the same client reading only what the screen reads: the first page of
#     rows in the screen's order, and the count (like for like);
# then one full run of the screen (scroll to the last row and back, expand a
# customer, sort by name, peak memory) beside the client's first page sorted
# by name. Every figure is given as min / median / max.
#
# ORVO_BENCH_SCREEN=activities times the activity screen instead, on a
# database whose customers have three activities each.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_ENGINES
# (default "sqlite postgres"), ORVO_BENCH_BIN (use
# the programs of this folder instead of building with scripts/build.sh),
# ORVO_ACCESS_CODE (the builder's access code, default the delivered one).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
runs="${ORVO_BENCH_RUNS:-5}"

programs=(orvo_bench_customers orvo_bench_floor)
screen_name="${ORVO_BENCH_SCREEN:-customers}"
fill_options=()
[ "$screen_name" = activities ] && fill_options=(--activities-each 3)
source bench/common.sh

listing="select * from custerminfo"
counting="select count(*) from (select * from custerminfo) listed"
# What the screen reads before its first paint: one page in its order, and the count.
first_page="select * from custerminfo order by idnum limit 128"
sorted_page="select * from custerminfo order by custerm, idnum limit 128"

screen() { # engine mode [wrapper command...]
    local engine="$1" mode="$2"
    shift 2
    if [ "$engine" = sqlite ]; then
        "$@" "$bin/orvo_bench_customers" --server "$sqlite_db" --os-auth --mode "$mode" --screen "$screen_name" </dev/null
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$@" "$bin/orvo_bench_customers" --server "$pg_server" --mode "$mode" --screen "$screen_name"
    fi
}

client() { # engine statement...
    local engine="$1"
    shift
    if [ "$engine" = sqlite ]; then
        sqlite3 "$sqlite_db" "$(printf '%s; ' "$@")"
    else
        local options=()
        for statement in "$@"; do options+=(-c "$statement"); done
        psql -X -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo "${options[@]}"
    fi
}

timed() { # command... ; prints wall milliseconds, fails with the command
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
declare -A filled=([sqlite]=0 [postgres]=0)
for size in "${sizes[@]}"; do
    for engine in ${ORVO_BENCH_ENGINES:-sqlite postgres}; do
        echo "== $engine: filling up to $size customers"
        fill "$engine" $((size - filled[$engine]))
        filled[$engine]=$size
        echo "== $engine, $size customers: $runs rounds, screen and clients alternating"
        timed screen "$engine" first-paint >/dev/null # warm the caches once, untimed
        timed client "$engine" "$listing" "$counting" >/dev/null
        screens=() inside=() fulls=() likes=() sorts=() floors=()
        for round in $(seq "$runs"); do
            start=$(now_ms)
            line="$(screen "$engine" first-paint)"
            screens+=($(($(now_ms) - start)))
            inside+=("$(figure first_paint_ms "$line")")
            floors+=("$(timed "$bin/orvo_bench_floor")")
            fulls+=("$(timed client "$engine" "$listing" "$counting")")
            likes+=("$(timed client "$engine" "$first_page" "$counting")")
            sorts+=("$(timed client "$engine" "$sorted_page")")
            echo "  round $round: screen ${screens[-1]} ms (${inside[-1]} ms from main), floor ${floors[-1]} ms," \
                "client full ${fulls[-1]} ms," \
                "first page + count ${likes[-1]} ms, sorted page ${sorts[-1]} ms"
        done
        line="$(screen "$engine" full)"
        echo "  full run: $line"
        ratio_full=$(awk -v s="$(median "${screens[@]}")" -v c="$(median "${fulls[@]}")" 'BEGIN { printf "%.2f", s / c }')
        ratio_like=$(awk -v s="$(median "${screens[@]}")" -v c="$(median "${likes[@]}")" 'BEGIN { printf "%.2f", s / c }')
        ratio_sort=$(awk -v s="$(figure sort_by_name_ms "$line")" -v c="$(median "${sorts[@]}")" \
            'BEGIN { printf "%.2f", s / c }')
        above_floor=$(($(median "${screens[@]}") - $(median "${floors[@]}")))
        printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s / %s | %s | %s | %s | %s | %s | %s | %s |\n' \
            "$engine" "$size" "$(spread "${fulls[@]}")" "$(spread "${likes[@]}")" "$(spread "${screens[@]}")" \
            "$(spread "${floors[@]}")" "$above_floor" "$(figure count_ms "$line")" \
            "$(spread "${inside[@]}")" "$(figure open_ms "$line")" "$ratio_full" "$ratio_like" "$(figure scroll_to_end_ms "$line")" \
            "$(figure sort_by_name_ms "$line")" "$(spread "${sorts[@]}")" "$ratio_sort" \
            "$(figure expand_ms "$line")" "$(figure peak_rss_mb "$line")" "$(figure pages_held "$line")" >>"$results"
    done
done

echo
echo "The $screen_name screen; customers (+ the 40 demo customers), two contact persons each" \
    "${fill_options[*]}; $runs rounds; $(nproc) cores; times in ms"
echo "| engine | customers | client, full listing | client, first page + count | screen, whole process |" \
    "floor, whole process | screen above floor (medians) | count arrives, from main |" \
    "screen, from main | of it, opening | ratio to full / to like | scroll to end | sort by name | client, sorted page |" \
    "sort ratio | expand | peak RSS MB | pages held |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
cat "$results"
