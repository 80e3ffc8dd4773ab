#!/usr/bin/env bash
# The change history's figures: bash bench/run-history.sh
#
# On a fresh bench database of each engine (built with the history):
# customer saves through the dialog's path with the history triggers off and
# on, the history's size for ORVO_BENCH_MODIFIED (default 100000) customers
# saved with two fields changed, and the history of one customer with 1 000
# changes read and shown among ORVO_BENCH_ENTRIES (default 10000000) history
# rows. Then the 8 writers of run-writers.sh on the same databases.
#
# Environment as for run-customers.sh (ORVO_BENCH_BIN, ORVO_ACCESS_CODE).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
entries="${ORVO_BENCH_ENTRIES:-10000000}"
modified="${ORVO_BENCH_MODIFIED:-100000}"

programs=(orvo_bench_history orvo_bench_writers)
source bench/common.sh

status=0
for engine in sqlite postgres; do
    echo "== $engine: saves, size per modified customers, one record among $entries entries"
    QT_QPA_PLATFORM=offscreen bench_program orvo_bench_history "$engine" --saves 2000 --modified "$modified" \
        --entries "$entries" || status=1
    echo "== $engine: 8 writers, 200 customers and 200 contact persons each"
    bench_program orvo_bench_writers "$engine" --writers 8 --customers 200 || status=1
done
exit $status
