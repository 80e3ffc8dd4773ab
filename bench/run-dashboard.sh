#!/usr/bin/env bash
# The dashboard's benchmark: bash bench/run-dashboard.sh [CUSTOMERS]
# (default 100000 customers, each with one sales document of four lines, one
# contract, three fees and three service records: 100 000 documents, 400 000
# lines, 100 000 contracts, 300 000 fees, 300 000 service records)
#
# Builds the suite, makes a fresh bench database on SQLite and on a private
# PostgreSQL server and times, alternating:
#   - orvo_bench_dashboard over this year as "sa": the whole window until it
#     has read every chart and painted (paint_ms), the slowest chart read
#     again after a filter change (chart_ms), the peak resident memory;
#   - the engine's own client running the charts' eight grouped statements.
# Figures are min / median / max.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_ENGINES
# (default "sqlite postgres"), ORVO_BENCH_BIN, ORVO_ACCESS_CODE, ORVO_BENCH_KEEP (a folder that
# keeps each engine's screenshot and printed figures).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
customers="${1:-100000}"
runs="${ORVO_BENCH_RUNS:-5}"
year="$(date +%Y)"
from="$year-01-01"
to="$year-12-31"

programs=(orvo_bench_dashboard)
fill_options=(--sales-each 1 --contracts-each 1 --fees-each 3 --services-each 3)
source bench/common.sh

program() { # engine options...
    bench_program orvo_bench_dashboard "$@" --from "$from" --to "$to"
}

# The charts' statements as the window runs them for "sa" (every customer, no
# filter), with the period written in.
statements() { # engine
    local a b la lb
    if [ "$1" = sqlite ]; then
        a="'$year-01-01T00:00:00.000'" b="'$((year + 1))-01-01T00:00:00.000'"
        la="'$((year - 1))-01-01T00:00:00.000'" lb="'$year-01-01T00:00:00.000'"
    else
        a="'$year-01-01'" b="'$((year + 1))-01-01'" la="'$((year - 1))-01-01'" lb="'$year-01-01'"
    fi
    local bucket="CASE WHEN agedays <= 7 THEN 0 WHEN agedays <= 30 THEN 1 WHEN agedays <= 90 THEN 2 ELSE 3 END"
    cat <<SQL
SELECT ym, currency, COUNT(*), SUM(allm) FROM orvo_dash_sales WHERE ((saildate >= $a AND saildate < $b) OR (saildate >= $la AND saildate < $lb)) GROUP BY ym, currency ORDER BY ym, currency;
SELECT employee, currency, COUNT(*), SUM(allm) FROM orvo_dash_sales WHERE saildate >= $a AND saildate < $b GROUP BY employee, currency ORDER BY SUM(allm) DESC, employee, currency;
SELECT prodtype, currency, COUNT(*), SUM(hs) FROM orvo_dash_salelines WHERE saildate >= $a AND saildate < $b GROUP BY prodtype, currency ORDER BY SUM(hs) DESC, prodtype, currency;
SELECT sucess, COUNT(*) FROM orvo_dash_sales WHERE saildate >= $a AND saildate < $b GROUP BY sucess;
SELECT COUNT(*), SUM(allm), SUM(leavem) FROM orvo_dash_contracts WHERE signdate >= $a AND signdate < $b;
SELECT COALESCE(custerm, ''), 0, COUNT(*), SUM(allm) FROM orvo_dash_contracts WHERE signdate >= $a AND signdate < $b GROUP BY COALESCE(custerm, '') UNION ALL SELECT COALESCE(custerm, ''), 1, COUNT(*), SUM(fare) FROM orvo_dash_fees WHERE fdate >= $a AND fdate < $b GROUP BY COALESCE(custerm, '');
SELECT $bucket, COUNT(*) FROM orvo_dash_services WHERE fdate >= $a AND fdate < $b AND endflag = 0 GROUP BY $bucket;
SELECT wk, employee, COUNT(*) FROM orvo_dash_activities WHERE begintime >= $a AND begintime < $b GROUP BY wk, employee ORDER BY wk, employee;
SQL
}

client_file() { # engine file
    if [ "$1" = sqlite ]; then
        sqlite3 -bail "$sqlite_db" <"$2"
    else
        psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo -f "$2"
    fi
}

count_of() { # engine table
    client "$1" "select count(*) from $2" | tail -n 3 | grep -Eo '[0-9]+' | head -n 1
}

results="$work/results.txt"
: >"$results"
for engine in ${ORVO_BENCH_ENGINES:-sqlite postgres}; do
    echo "== $engine: filling $customers customers"
    fill "$engine" "$customers"
    sizes="$(count_of "$engine" saleinfo) / $(count_of "$engine" saleinfodetail) / $(count_of "$engine" contractinfo) / $(count_of "$engine" fareinfo) / $(count_of "$engine" serviceinfo)"
    sql="$work/dashboard-$engine.sql"
    statements "$engine" >"$sql"
    program "$engine" --grab "$work/dashboard-$engine.png" >"$work/figures-$engine.tsv" 2>/dev/null # warm, untimed
    echo "  $(wc -l <"$work/figures-$engine.tsv") figures; sales-month: $(grep -c '^sales-month' "$work/figures-$engine.tsv")"
    paints=() charts=() clients=() rss=() walls=()
    for round in $(seq "$runs"); do
        start=$(now_ms)
        line="$(program "$engine" 2>&1 >/dev/null | tail -n 1)"
        walls+=($(($(now_ms) - start)))
        paints+=("$(figure paint_ms "$line")")
        charts+=("$(figure chart_ms "$line")")
        rss+=("$(figure peak_rss_mb "$line")")
        clients+=("$(timed client_file "$engine" "$sql")")
        echo "  round $round: $line; whole process ${walls[-1]} ms; client ${clients[-1]} ms"
    done
    ratio=$(awk -v s="$(median "${paints[@]}")" -v c="$(median "${clients[@]}")" 'BEGIN { printf "%.2f", s / c }')
    peak=$(printf '%s\n' "${rss[@]}" | sort -g | tail -n 1)
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$engine" "$sizes" "$(spread "${paints[@]}")" \
        "$(spread "${charts[@]}")" "$(spread "${clients[@]}")" "$ratio" "$(spread "${walls[@]}")" "$peak" >>"$results"
    if [ -n "${ORVO_BENCH_KEEP:-}" ]; then
        cp "$work/dashboard-$engine.png" "$work/figures-$engine.tsv" "$ORVO_BENCH_KEEP/"
    fi
done

echo
echo "$customers customers (+ the demo rows); period $from – $to; $runs rounds; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); times in ms"
echo "| engine | documents / lines / contracts / fees / services | dashboard painted | one chart after a filter change | client, same 8 statements | ratio | whole process | peak RSS MB |"
echo "|---|---|---|---|---|---|---|---|"
cat "$results"
