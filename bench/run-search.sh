#!/usr/bin/env bash
# The search's figures: bash bench/run-search.sh [N]
#
# On a fresh bench database of each engine: N customers (default 1000000)
# with two contact persons each, filled with the index's triggers dropped,
# then the index written anew (its build time), its size beside the tables',
# the search of each query (median of 5 runs after a warm-up) beside the
# client's LIKE '%x%' scan of the same columns (median of 3), and 2000
# customer saves without and with the index's triggers.
#
# Environment as for run-customers.sh (ORVO_BENCH_BIN, ORVO_ACCESS_CODE).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
customers="${1:-1000000}"
# 1, 2 and 4 ideographs, initials of two and three letters, four digits.
queries=(王 华信 精密仪器 hx hxk 1234)

programs=(orvo_bench_search)
source bench/common.sh

status=0
for engine in sqlite postgres; do
    echo "== $engine: $customers customers"
    bench_program orvo_bench_search "$engine" --unindex >/dev/null
    fill "$engine" "$customers" >/dev/null
    echo "index build: $(bench_program orvo_bench_search "$engine" --reindex | tail -n 1)"
    echo "sizes: $(bench_program orvo_bench_search "$engine" --sizes)"
    for q in "${queries[@]}"; do
        found="$(bench_program orvo_bench_search "$engine" --query "$q" --runs 6)"
        scan="$(bench_program orvo_bench_search "$engine" --like "$q" --runs 4)"
        echo "query $q: search $(tail -n 1 <<<"$found") | like $scan"
    done
    bench_program orvo_bench_search "$engine" --unindex >/dev/null
    echo "saves without index: $(bench_program orvo_bench_search "$engine" --saves 2000)"
    bench_program orvo_bench_search "$engine" --reindex >/dev/null
    echo "saves with index: $(bench_program orvo_bench_search "$engine" --saves 2000)"
done
exit $status
