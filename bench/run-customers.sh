#!/usr/bin/env bash
# The customer-screen benchmark: bash bench/run-customers.sh [N] (default 100000)
#
# Builds the suite, makes a fresh bench database on SQLite and on a private
# PostgreSQL server, fills N customers with two contact persons each, then
# times in one run, alternating, the whole process of
#   - orvo_bench_customers --mode first-paint (the screen until its first rows
#     are painted and the record count has arrived), and
#   - the engine's own client printing the screen's two queries to /dev/null,
# and reports the medians, their ratio, the time to scroll the grid to its last
# row and the screen's peak memory.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_BIN (use
# the programs of this folder instead of building with scripts/build.sh),
# ORVO_ACCESS_CODE (the builder's access code, default the delivered one).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
customers="${1:-100000}"
runs="${ORVO_BENCH_RUNS:-5}"

if [ -n "${ORVO_BENCH_BIN:-}" ]; then
    bin="$(cd "$ORVO_BENCH_BIN" && pwd)"
else
    bash scripts/build.sh
    bin="$root/build/bin"
fi
for program in orvobuild orvo_makescript orvo_bench_fill orvo_bench_customers; do
    if [ ! -x "$bin/$program" ]; then
        echo "$bin/$program is missing (orvo_bench_customers needs the customer screen in orvo_crm)." >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ] && [ "$(id -u)" -eq 0 ]; then
    apt-get install -y -qq time >/dev/null 2>&1 || true
fi

work="$(mktemp -d /tmp/orvo-bench.XXXXXX)"
source scripts/pg-private.sh
cleanup() {
    pg_private_stop
    rm -rf "$work"
}
trap cleanup EXIT

random_password() {
    head -c 12 /dev/urandom | base64 | tr -d '/+='
}

now_ms() {
    local t="${EPOCHREALTIME/[.,]/}"
    echo $((t / 1000))
}

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# One figure "key=value" of a line of orvo_bench_customers.
figure() {
    sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"
}

# linker.linkid holds four digits in the delivered schema, 9999 contact persons
# at most; the bench database widens it to eight so that 2 N contacts fit.
widened_script() {
    local engine="$1" plain="$work/orvo-$1-bench.sql"
    sed -E '/^\s*linkid\s/I { s/varchar\(4\)/VARCHAR(8)/I; s/length\(linkid\) <= 4/length(linkid) <= 8/ }' \
        "schema/$engine/orvo.sql" >"$plain"
    if ! grep -Eiq '^\s*linkid\s+varchar\(8\)' "$plain" \
        || { [ "$engine" = sqlite ] && ! grep -q 'length(linkid) <= 8' "$plain"; }; then
        echo "linker.linkid could not be widened in schema/$engine/orvo.sql" >&2
        exit 1
    fi
    "$bin/orvo_makescript" script "$work/orvo-$engine-bench.script" "$plain" schema/data/dictionaries.sql >&2
    echo "$work/orvo-$engine-bench.script"
}

access="${ORVO_ACCESS_CODE:-mobvalt}"
sa_password="$(random_password)"
demo_password="$(random_password)"

sqlite_script="$(widened_script sqlite)"
postgres_script="$(widened_script postgres)"

echo "== SQLite: building and filling $customers customers"
sqlite_db="$work/bench.db"
printf 'access=%s\nsa-password=%s\ndemo-password=%s\n' "$access" "$sa_password" "$demo_password" |
    "$bin/orvobuild" --server "$sqlite_db" --os-auth --script "$sqlite_script" \
        --demo schema/data/demo.sql 2>"$work/build-sqlite.log" || { cat "$work/build-sqlite.log" >&2; exit 1; }
start=$(now_ms)
sqlite_fill="$("$bin/orvo_bench_fill" --server "$sqlite_db" --os-auth --customers "$customers")"
sqlite_fill_ms=$(($(now_ms) - start))
echo "$sqlite_fill (whole program ${sqlite_fill_ms} ms)"

echo "== PostgreSQL: building and filling $customers customers"
pg_private_start
pg_server="127.0.0.1:$PG_PRIVATE_PORT"
printf 'access=%s\nlogin=postgres\npassword=%s\nsa-password=%s\ndemo-password=%s\n' \
    "$access" "$PG_PRIVATE_PASSWORD" "$sa_password" "$demo_password" |
    "$bin/orvobuild" --server "$pg_server" --script "$postgres_script" \
        --demo schema/data/demo.sql 2>"$work/build-postgres.log" || { cat "$work/build-postgres.log" >&2; exit 1; }
start=$(now_ms)
pg_fill="$(printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
    "$bin/orvo_bench_fill" --server "$pg_server" --customers "$customers")"
pg_fill_ms=$(($(now_ms) - start))
echo "$pg_fill (whole program ${pg_fill_ms} ms)"

export QT_QPA_PLATFORM=offscreen
export PGPASSWORD="$PG_PRIVATE_PASSWORD"
listing="select * from custerminfo"
counting="select count(*) from (select * from custerminfo) listed"

screen() { # engine mode [wrapper command...]
    local engine="$1" mode="$2"
    shift 2
    if [ "$engine" = sqlite ]; then
        "$@" "$bin/orvo_bench_customers" --server "$sqlite_db" --os-auth --mode "$mode" </dev/null
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$@" "$bin/orvo_bench_customers" --server "$pg_server" --mode "$mode"
    fi
}

client() { # engine
    if [ "$1" = sqlite ]; then
        sqlite3 "$sqlite_db" "$listing; $counting;"
    else
        psql -X -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo -c "$listing" -c "$counting"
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

declare -A client_ms screen_ms scroll_ms rss_mb time_rss_mb count first_rows
for engine in sqlite postgres; do
    echo "== $engine: $runs rounds, screen and client alternating"
    timed screen "$engine" first-paint >/dev/null # warm the caches once, untimed
    timed client "$engine" >/dev/null
    screens=() clients=()
    for round in $(seq "$runs"); do
        ms=$(timed screen "$engine" first-paint)
        screens+=("$ms")
        ms=$(timed client "$engine")
        clients+=("$ms")
        echo "  round $round: screen ${screens[-1]} ms, client ${clients[-1]} ms"
    done
    screen_ms[$engine]=$(median "${screens[@]}")
    client_ms[$engine]=$(median "${clients[@]}")

    line="$(screen "$engine" full)"
    echo "  full run: $line"
    scroll_ms[$engine]=$(figure scroll_to_end_ms "$line")
    rss_mb[$engine]=$(figure peak_rss_mb "$line")
    count[$engine]=$(figure count "$line")
    first_rows[$engine]=$(figure rows_at_first_paint "$line")
    time_rss_mb[$engine]="-"
    if [ -x /usr/bin/time ]; then
        screen "$engine" full /usr/bin/time -v -o "$work/time-$engine.txt" >/dev/null
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time-$engine.txt")
        time_rss_mb[$engine]=$(awk -v kb="$kb" 'BEGIN { printf "%.1f", kb / 1024 }')
    fi
done

echo
echo "Customers: $customers, contact persons: $((customers * 2)); medians of $runs rounds; $(nproc) cores"
echo "Fill: SQLite ${sqlite_fill_ms} ms, PostgreSQL ${pg_fill_ms} ms (whole fill program)"
format='%-10s %10s %10s %6s %17s %12s %15s %8s %17s\n'
# shellcheck disable=SC2059
printf "$format" engine "client ms" "screen ms" ratio "scroll-to-end ms" "peak RSS MB" "time -v RSS MB" count \
    "rows read at paint"
for engine in sqlite postgres; do
    ratio=$(awk -v s="${screen_ms[$engine]}" -v c="${client_ms[$engine]}" 'BEGIN { printf "%.2f", s / c }')
    # shellcheck disable=SC2059
    printf "$format" "$engine" "${client_ms[$engine]}" "${screen_ms[$engine]}" "$ratio" "${scroll_ms[$engine]}" \
        "${rss_mb[$engine]}" "${time_rss_mb[$engine]}" "${count[$engine]}" "${first_rows[$engine]}"
done
