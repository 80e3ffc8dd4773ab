#!/usr/bin/env bash
# The customer-screen benchmark: bash bench/run-customers.sh [N...]
# (default 10000 100000 1000000 customers, two contact persons each)
#
# Builds the suite, makes a fresh bench database on SQLite and on a private
# PostgreSQL server and, for each size in turn (filling up to it), times in
# one run, alternating:
#   - orvo_bench_customers --mode first-paint (the whole process, until the
#     screen's first rows are painted and the record count has arrived),
#   - the engine's own client printing the screen's listing and its count
#     (the full listing), and
#   - the same client reading only what the screen reads: the first page of
#     rows in the screen's order, and the count (like for like);
# then one full run of the screen (scroll to the last row and back, expand a
# customer, sort by name, peak memory) beside the client's first page sorted
# by name. Every figure is given as min / median / max.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_BIN (use
# the programs of this folder instead of building with scripts/build.sh),
# ORVO_ACCESS_CODE (the builder's access code, default the delivered one).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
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

# "min / median / max" of the figures.
spread() {
    local sorted
    sorted=($(printf '%s\n' "$@" | sort -n))
    echo "${sorted[0]} / $(median "$@") / ${sorted[-1]}"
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

build_sqlite() {
    printf 'access=%s\nsa-password=%s\ndemo-password=%s\n' "$access" "$sa_password" "$demo_password" |
        "$bin/orvobuild" --server "$sqlite_db" --os-auth --script "$sqlite_script" \
            --demo schema/data/demo.sql 2>"$work/build-sqlite.log" || { cat "$work/build-sqlite.log" >&2; exit 1; }
}

build_postgres() {
    printf 'access=%s\nlogin=postgres\npassword=%s\nsa-password=%s\ndemo-password=%s\n' \
        "$access" "$PG_PRIVATE_PASSWORD" "$sa_password" "$demo_password" |
        "$bin/orvobuild" --server "$pg_server" --script "$postgres_script" \
            --demo schema/data/demo.sql 2>"$work/build-postgres.log" || { cat "$work/build-postgres.log" >&2; exit 1; }
}

fill() { # engine customers
    if [ "$1" = sqlite ]; then
        "$bin/orvo_bench_fill" --server "$sqlite_db" --os-auth --customers "$2"
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$bin/orvo_bench_fill" --server "$pg_server" --customers "$2"
    fi
}

sqlite_db="$work/bench.db"
pg_private_start
pg_server="127.0.0.1:$PG_PRIVATE_PORT"
build_sqlite
build_postgres

export QT_QPA_PLATFORM=offscreen
export PGPASSWORD="$PG_PRIVATE_PASSWORD"
listing="select * from custerminfo"
counting="select count(*) from (select * from custerminfo) listed"
# What the screen reads before its first paint: one page in its order, and the count.
first_page="select * from custerminfo order by idnum limit 128"
sorted_page="select * from custerminfo order by custerm, idnum limit 128"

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
    for engine in sqlite postgres; do
        echo "== $engine: filling up to $size customers"
        fill "$engine" $((size - filled[$engine]))
        filled[$engine]=$size
        echo "== $engine, $size customers: $runs rounds, screen and clients alternating"
        timed screen "$engine" first-paint >/dev/null # warm the caches once, untimed
        timed client "$engine" "$listing" "$counting" >/dev/null
        screens=() inside=() fulls=() likes=() sorts=()
        for round in $(seq "$runs"); do
            start=$(now_ms)
            line="$(screen "$engine" first-paint)"
            screens+=($(($(now_ms) - start)))
            inside+=("$(figure first_paint_ms "$line")")
            fulls+=("$(timed client "$engine" "$listing" "$counting")")
            likes+=("$(timed client "$engine" "$first_page" "$counting")")
            sorts+=("$(timed client "$engine" "$sorted_page")")
            echo "  round $round: screen ${screens[-1]} ms (${inside[-1]} ms from main), client full ${fulls[-1]} ms," \
                "first page + count ${likes[-1]} ms, sorted page ${sorts[-1]} ms"
        done
        line="$(screen "$engine" full)"
        echo "  full run: $line"
        ratio_full=$(awk -v s="$(median "${screens[@]}")" -v c="$(median "${fulls[@]}")" 'BEGIN { printf "%.2f", s / c }')
        ratio_like=$(awk -v s="$(median "${screens[@]}")" -v c="$(median "${likes[@]}")" 'BEGIN { printf "%.2f", s / c }')
        ratio_sort=$(awk -v s="$(figure sort_by_name_ms "$line")" -v c="$(median "${sorts[@]}")" \
            'BEGIN { printf "%.2f", s / c }')
        printf '| %s | %s | %s | %s | %s | %s | %s / %s | %s | %s / %s | %s | %s | %s | %s |\n' \
            "$engine" "$size" "$(spread "${fulls[@]}")" "$(spread "${likes[@]}")" "$(spread "${screens[@]}")" \
            "$(spread "${inside[@]}")" "$ratio_full" "$ratio_like" "$(figure scroll_to_end_ms "$line")" \
            "$(figure sort_by_name_ms "$line")" "$(spread "${sorts[@]}")" "$ratio_sort" \
            "$(figure expand_ms "$line")" "$(figure peak_rss_mb "$line")" "$(figure pages_held "$line")" >>"$results"
    done
done

echo
echo "Customers (+ the 40 demo customers), two contact persons each; $runs rounds; $(nproc) cores; times in ms"
echo "| engine | customers | client, full listing | client, first page + count | screen, whole process |" \
    "screen, from main | ratio to full / to like | scroll to end | sort by name | client, sorted page |" \
    "sort ratio | expand | peak RSS MB | pages held |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
cat "$results"
