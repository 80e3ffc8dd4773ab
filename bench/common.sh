# Shared by the benchmark scripts, sourced from the project's root after
# `programs` names the bench programs the script runs. Builds the suite
# (unless ORVO_BENCH_BIN names a folder of built programs), makes a fresh bench
# database on SQLite ($sqlite_db) and on a private PostgreSQL server
# ($pg_server, database orvo), and removes both when the script ends.
if [ -n "${ORVO_BENCH_BIN:-}" ]; then
    bin="$(cd "$ORVO_BENCH_BIN" && pwd)"
else
    bash scripts/build.sh
    bin="$root/build/bin"
fi
for program in orvobuild orvo_makescript orvo_bench_fill "${programs[@]}"; do
    if [ ! -x "$bin/$program" ]; then
        echo "$bin/$program is missing." >&2
        exit 1
    fi
done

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

# A command's wall milliseconds, its output discarded; fails with the command.
timed() { # command...
    local start
    start=$(now_ms)
    if ! "$@" >/dev/null; then
        echo "failed: $*" >&2
        return 1
    fi
    echo $(($(now_ms) - start))
}

# A bench program on the engine's bench database, logged in as its owner.
bench_program() { # program engine options...
    local program="$1" engine="$2"
    shift 2
    if [ "$engine" = sqlite ]; then
        "$bin/$program" --server "$sqlite_db" --os-auth "$@" </dev/null
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$bin/$program" --server "$pg_server" "$@"
    fi
}

# The engine's own client running one statement (or several, ";"-separated).
client() { # engine statement
    if [ "$1" = sqlite ]; then
        sqlite3 "$sqlite_db" "$2;"
    else
        psql -X -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo -c "$2"
    fi
}

# One figure "key=value" of a line of a bench program.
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
    # The change history is part of the delivered database; ORVO_BENCH_HISTORY=0 leaves it out.
    local history="schema/$engine/history.sql"
    [ "${ORVO_BENCH_HISTORY:-1}" = 0 ] && history=""
    "$bin/orvo_makescript" script "$work/orvo-$engine-bench.script" "$plain" $history schema/data/dictionaries.sql schema/data/staff.sql >&2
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

# Fills up to N more customers (orvo_bench_fill refreshes the statistics and,
# on PostgreSQL, vacuums the tables as autovacuum would do to tables in use).
# The script may set fill_options (more options of orvo_bench_fill).
fill() { # engine customers
    if [ "$1" = sqlite ]; then
        "$bin/orvo_bench_fill" --server "$sqlite_db" --os-auth --customers "$2" ${fill_options[@]+"${fill_options[@]}"}
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" |
            "$bin/orvo_bench_fill" --server "$pg_server" --customers "$2" ${fill_options[@]+"${fill_options[@]}"}
    fi
}

sqlite_db="$work/bench.db"
pg_private_start
pg_server="127.0.0.1:$PG_PRIVATE_PORT"
build_sqlite
build_postgres

export QT_QPA_PLATFORM=offscreen
export PGPASSWORD="$PG_PRIVATE_PASSWORD"
