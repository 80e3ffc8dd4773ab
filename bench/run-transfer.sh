#!/usr/bin/env bash
# Import and export: bash bench/run-transfer.sh
#
# On a fresh bench database of each engine:
#   - a CSV file of ORVO_BENCH_IMPORT_ROWS customers (default 10000) with a
#     contact person each: orvoimport --dry-run, the import, and the same file
#     imported again matched by name (which must add and change nothing);
#   - the customer list exported to .xlsx as "导出…" writes it, and that
#     workbook given to orvoimport --dry-run and imported again by name;
#   - filled up to ORVO_BENCH_EXPORT_ROWS customers (default 1000000): the
#     list exported to CSV beside the engine's own client writing the same
#     rows in the same order (sqlite3 -csv, psql \copy), and to .xlsx, each
#     with the exporter's peak memory (0 leaves this part out).
# Every figure is wall milliseconds of the whole process.
#
# Environment as for run-customers.sh (ORVO_BENCH_BIN, ORVO_ACCESS_CODE,
# ORVO_BENCH_ENGINES).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
import_rows="${ORVO_BENCH_IMPORT_ROWS:-10000}"
export_rows="${ORVO_BENCH_EXPORT_ROWS:-1000000}"
engines=(${ORVO_BENCH_ENGINES:-sqlite postgres})

programs=(orvo_bench_transfer orvoimport)
source bench/common.sh

import() { # engine file options...
    local engine="$1" file="$2"
    shift 2
    if [ "$engine" = sqlite ]; then
        "$bin/orvoimport" --server "$sqlite_db" --os-auth --kind customers "$@" "$file" </dev/null
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$bin/orvoimport" --server "$pg_server" --kind customers "$@" "$file"
    fi
}

# A run of orvoimport: its wall milliseconds and its last line.
timed_import() { # engine file options...
    local start out
    start=$(now_ms)
    out="$(import "$@" | tail -n 1)" || true
    echo "$(($(now_ms) - start)) ms  ($out)"
}

csv="$work/customers.csv"
"$bin/orvo_bench_transfer" --make-csv "$csv" --rows "$import_rows"

for engine in "${engines[@]}"; do
    echo "== $engine: $import_rows customers from CSV"
    echo "dry run:    $(timed_import "$engine" "$csv" --match name --dry-run)"
    echo "import:     $(timed_import "$engine" "$csv" --match name)"
    echo "re-import:  $(timed_import "$engine" "$csv" --match name)"
    book="$work/list-$engine.xlsx"
    echo "export xlsx: $(bench_program orvo_bench_transfer "$engine" --export "$book")"
    echo "xlsx dry run:   $(timed_import "$engine" "$book" --match name --dry-run)"
    echo "xlsx re-import: $(timed_import "$engine" "$book" --match name)"
done

[ "$export_rows" -gt 0 ] || exit 0
for engine in "${engines[@]}"; do
    echo "== $engine: export of $export_rows customers"
    have=$(client "$engine" "select count(*) from custerminfo" | grep -Eo '^ *[0-9]+' | head -1 | tr -d ' ')
    [ "$have" -lt "$export_rows" ] && fill "$engine" $((export_rows - have)) >/dev/null
    out="$work/export-$engine.csv"
    echo "orvo csv:   $(bench_program orvo_bench_transfer "$engine" --export "$out")  $(stat -c %s "$out") bytes"
    start=$(now_ms)
    if [ "$engine" = sqlite ]; then
        sqlite3 -csv -header "$sqlite_db" "select * from custerminfo order by idnum" >"$work/client.csv"
        echo "sqlite3 -csv: $(($(now_ms) - start)) ms  $(stat -c %s "$work/client.csv") bytes"
    else
        psql -X -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo \
            -c "\\copy (select * from custerminfo order by idnum) to '$work/client.csv' csv header" >/dev/null
        echo "psql \\copy: $(($(now_ms) - start)) ms  $(stat -c %s "$work/client.csv") bytes"
    fi
    rm -f "$out" "$work/client.csv"
    echo "orvo xlsx:  $(bench_program orvo_bench_transfer "$engine" --export "$work/export-$engine.xlsx")  $(stat -c %s "$work/export-$engine.xlsx") bytes"
    rm -f "$work/export-$engine.xlsx"
done
