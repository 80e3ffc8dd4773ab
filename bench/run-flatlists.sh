#!/usr/bin/env bash
# The flat list screens' benchmark: bash bench/run-flatlists.sh [CUSTOMERS]
# (default 100000 customers, each with two contact persons, one activity,
# one contract, three fees, three service records and one product: 100 000
# contracts and products, 300 000 fees and service records; products under
# 60 types, 10 000 under each of ten, every tenth with a 200 KB picture)
#
# Builds the suite, makes a fresh bench database on SQLite and on a private
# PostgreSQL server and times, in one run, alternating:
#   - orvo_bench_flatlists --screen contracts|fees (the whole process, until
#     the grid's first rows are painted), beside
#   - the engine's own client printing the same rows (the newest 100
#     contracts and products, the newest 1000 fees, every service record, in
#     the screen's order); for products also a click on a type of 10 000
#     products beside the client's query of that type;
# then the contract and fee dialogs, each opening with every customer in its
# list (the whole process, until the dialog is painted). Figures are
# min / median / max.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_ENGINES
# (default "sqlite postgres"), ORVO_BENCH_BIN (use the programs of this folder
# instead of building with scripts/build.sh), ORVO_ACCESS_CODE.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
customers="${1:-100000}"
runs="${ORVO_BENCH_RUNS:-5}"

programs=(orvo_bench_flatlists)
fill_options=(--activities-each 1 --contracts-each 1 --fees-each 3 --services-each 3 --products-each 1)
source bench/common.sh

declare -A listing=(
    [contracts]="select * from (select * from contractinfo order by idnum desc limit 100) newest order by idnum"
    [fees]="select * from (select * from fareinfo_view order by idnum desc limit 1000) newest order by idnum"
    [services]="select * from serviceinfo order by idnum"
    [products]="select idnum, prodname, typename, spec, unit, sailprice, batchprice, coatprice, pym, performence, factory, agneter1, agneter2, agneter3, bz, type from (select * from productinfo_view order by idnum desc limit 100) newest order by idnum"
)
click_type=001001001
clicked="select idnum, prodname, typename, spec, unit, sailprice, batchprice, coatprice, pym, performence, factory, agneter1, agneter2, agneter3, bz, type from productinfo_view where type = '$click_type' order by idnum"

program() { # engine options...
    bench_program orvo_bench_flatlists "$@"
}

results="$work/results.txt"
: >"$results"
for engine in ${ORVO_BENCH_ENGINES:-sqlite postgres}; do
    echo "== $engine: filling $customers customers with their contracts and fees"
    fill "$engine" "$customers"
    for screen in ${ORVO_BENCH_SCREENS:-contracts fees services products}; do
        timed program "$engine" --screen "$screen" >/dev/null # warm the caches once, untimed
        screens=() inside=() clients=() dialogs=()
        line=""
        for round in $(seq "$runs"); do
            start=$(now_ms)
            line="$(program "$engine" --screen "$screen")"
            screens+=($(($(now_ms) - start)))
            inside+=("$(figure first_paint_ms "$line")")
            clients+=("$(timed client "$engine" "${listing[$screen]}")")
            start=$(now_ms)
            dialog="$(program "$engine" --screen "$screen" --dialog)"
            dialogs+=($(($(now_ms) - start)))
            echo "  $screen round $round: screen ${screens[-1]} ms, client ${clients[-1]} ms, dialog ${dialogs[-1]} ms" \
                "(${dialog})"
        done
        ratio=$(awk -v s="$(median "${screens[@]}")" -v c="$(median "${clients[@]}")" 'BEGIN { printf "%.2f", s / c }')
        if [ "$screen" = products ]; then
            clicks=() filtered=()
            for round in $(seq "$runs"); do
                clicks+=("$(figure click_ms "$(program "$engine" --screen products --click "$click_type")")")
                filtered+=("$(timed client "$engine" "$clicked")")
            done
            echo "  products: tree click ${clicks[*]} ms, client's query of the type ${filtered[*]} ms" \
                "(ratio $(awk -v s="$(median "${clicks[@]}")" -v c="$(median "${filtered[@]}")" 'BEGIN { printf "%.2f", s / c }'))" |
                tee -a "$work/clicks.txt"
        fi
        printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$engine" "$screen" "$(figure count "$line")" \
            "$(spread "${clients[@]}")" "$(spread "${screens[@]}")" "$ratio" "$(spread "${inside[@]}")" "$(figure open_ms "$line")" \
            "$(figure peak_rss_mb "$line")" "$(spread "${dialogs[@]}")" "$(figure open_ms "$dialog")" >>"$results"
    done
done

echo
echo "$customers customers (+ the demo rows), each with one contract and three fees; $runs rounds; $(nproc) cores; times in ms"
echo "| engine | screen | rows listed | client, same rows | screen, whole process | ratio | screen, from main |" \
    "of it, opening | peak RSS MB | dialog, whole process | of it, making the dialog |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
cat "$results"
[ -f "$work/clicks.txt" ] && cat "$work/clicks.txt"
