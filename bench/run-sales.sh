#!/usr/bin/env bash
# The sales screen's benchmark: bash bench/run-sales.sh [CUSTOMERS]
# (default 100000 customers, each with two contact persons and one sales
# document of four lines: 100 000 documents, 400 000 lines)
#
# Builds the suite, makes a fresh bench database on SQLite and on a private
# PostgreSQL server and times, alternating:
#   - orvo_bench_sales --mode first-paint (the whole process, until the tree
#     has painted its first documents and the count has arrived), beside the
#     engine's own client printing the same rows (the newest 1000 documents in
#     the screen's order);
#   - orvo_bench_sales --mode expand: a document expanded until its lines are
#     painted (inside the program);
#   - orvo_bench_sales --mode save: InsertSale of a 50-line document (inside
#     the program, the call alone), beside the client running the same 51
#     INSERT statements from a file, one by one (the whole process).
# Figures are min / median / max.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_ENGINES
# (default "sqlite postgres"), ORVO_BENCH_BIN (use the programs of this folder
# instead of building with scripts/build.sh), ORVO_ACCESS_CODE.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
customers="${1:-100000}"
runs="${ORVO_BENCH_RUNS:-5}"

programs=(orvo_bench_sales)
fill_options=(--sales-each 1)
source bench/common.sh

listing="select * from (select * from saleinfo order by idnum desc limit 1000) newest order by idnum"

program() { # engine options...
    bench_program orvo_bench_sales "$@"
}

# Each statement of the file on its own, as the client runs a script.
client_file() { # engine file
    if [ "$1" = sqlite ]; then
        sqlite3 -bail "$sqlite_db" <"$2"
    else
        psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo -f "$2"
    fi
}

results="$work/results.txt"
: >"$results"
for engine in ${ORVO_BENCH_ENGINES:-sqlite postgres}; do
    echo "== $engine: filling $customers customers with a sales document each"
    fill "$engine" "$customers"
    documents="$(client "$engine" "select count(*) from saleinfo" | tail -n 3 | grep -Eo '[0-9]+' | head -n 1)"
    lines="$(client "$engine" "select count(*) from saleinfodetail" | tail -n 3 | grep -Eo '[0-9]+' | head -n 1)"

    timed program "$engine" --mode first-paint >/dev/null # warm the caches once, untimed
    screens=() inside=() opening=() showing=() clients=() expands=() rss=()
    line=""
    for round in $(seq "$runs"); do
        start=$(now_ms)
        line="$(program "$engine" --mode first-paint)"
        screens+=($(($(now_ms) - start)))
        inside+=("$(figure first_paint_ms "$line")")
        opening+=("$(figure open_ms "$line")")
        showing+=("$(figure shown_ms "$line")")
        rss+=("$(figure peak_rss_mb "$line")")
        clients+=("$(timed client "$engine" "$listing")")
        expanded="$(program "$engine" --mode expand)"
        expands+=("$(figure expand_ms "$expanded")")
        rss+=("$(figure peak_rss_mb "$expanded")")
        echo "  round $round: screen ${screens[-1]} ms, client ${clients[-1]} ms, expand ${expands[-1]} ms" \
            "(${line}; $(figure expanded_lines "$expanded") lines expanded)"
    done

    # The client's document goes under a day of its own, so that it never
    # meets the numbers InsertSale takes from today.
    saves=() statements=()
    for round in $(seq "$runs"); do
        saved="$(program "$engine" --mode save)"
        saves+=("$(figure save_ms "$saved")")
        sql="$work/sale-$engine-$round.sql"
        "$bin/orvo_bench_sales" --mode save --print-sql "$(printf '20000101%04d' "$round")" >"$sql"
        statements+=("$(timed client_file "$engine" "$sql")")
        echo "  save round $round: InsertSale ${saves[-1]} ms, client $(grep -c '^INSERT' "$sql") statements" \
            "${statements[-1]} ms ($saved)"
    done

    ratio=$(awk -v s="$(median "${screens[@]}")" -v c="$(median "${clients[@]}")" 'BEGIN { printf "%.2f", s / c }')
    save_ratio=$(awk -v s="$(median "${saves[@]}")" -v c="$(median "${statements[@]}")" 'BEGIN { printf "%.2f", s / c }')
    peak=$(printf '%s\n' "${rss[@]}" | sort -g | tail -n 1)
    printf '| %s | %s / %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$engine" "$documents" \
        "$lines" "$(spread "${clients[@]}")" "$(spread "${screens[@]}")" "$ratio" "$(spread "${inside[@]}")" \
        "$(median "${opening[@]}")" "$(median "${showing[@]}")" "$(figure rows_read "$line")" \
        "$(spread "${expands[@]}")" "$(spread "${saves[@]}")" \
        "$(spread "${statements[@]}")" "$save_ratio" "$peak" >>"$results"
done

echo
echo "$customers customers (+ the demo rows), each with one sales document of four lines; $runs rounds; $(nproc) cores; times in ms"
echo "| engine | documents / lines | client, same rows | screen, whole process | ratio | screen, from main |" \
    "of it, opening | of it, showing | rows read | expand | save (InsertSale) | client, 51 statements | save ratio |" \
    "peak RSS MB |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
cat "$results"
