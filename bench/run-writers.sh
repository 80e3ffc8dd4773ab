#!/usr/bin/env bash
# Several workstations saving at once: bash bench/run-writers.sh
#
# On a fresh bench database of each engine, 8 writers (threads with a
# connection each) add 200 customers with a contact person each through the
# customer dialogs' saving path, all at once; every save must succeed, every
# number must be distinct and every saved row must be there. Then, on SQLite
# filled with ORVO_BENCH_CUSTOMERS customers (default 100000), a customer list
# stays open in the middle while 4 writers save customers for ORVO_BENCH_SECONDS seconds
# (default 60), and the largest size of the write-ahead log is reported.
#
# Environment as for run-customers.sh (ORVO_BENCH_BIN, ORVO_ACCESS_CODE).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
customers="${ORVO_BENCH_CUSTOMERS:-100000}"
seconds="${ORVO_BENCH_SECONDS:-60}"

programs=(orvo_bench_writers)
source bench/common.sh

writers() { # engine [options...]
    local engine="$1"
    shift
    if [ "$engine" = sqlite ]; then
        "$bin/orvo_bench_writers" --server "$sqlite_db" --os-auth "$@" </dev/null
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$bin/orvo_bench_writers" --server "$pg_server" "$@"
    fi
}

status=0
for engine in sqlite postgres; do
    echo "== $engine: 8 writers, 200 customers and 200 contact persons each"
    writers "$engine" --writers 8 --customers 200 || status=1
done

echo "== sqlite: $customers customers, a list open, 4 writers for $seconds s"
fill sqlite "$customers" >/dev/null
writers sqlite --wal-seconds "$seconds" --writers 4 || status=1
exit $status
