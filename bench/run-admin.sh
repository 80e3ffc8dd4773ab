#!/usr/bin/env bash
# The maintenance client's benchmark: bash bench/run-admin.sh
#
# Builds the suite and a fresh bench database on SQLite and on a private
# PostgreSQL server (bench/common.sh), fills it with 100 000 customers and then:
#   - times, alternating, the backup (orvo_bench_admin --mode backup: the
#     whole process, with its check) against the engine's own tool run by
#     hand (sqlite3 ".backup", pg_dump -Fc);
#   - adds 1 000 000 operation-log rows and times, alternating, the log viewer
#     to its first painted rows (the whole process, --mode first-paint) against
#     the engine's client printing the same rows in the same order; a run of
#     --mode log in each round reports the operator menu, an operator chosen
#     and a time filter, and the peak memory.
#   - with ORVO_BENCH_PARTS containing "staff": adds 5 000 departments in five
#     levels and 100 000 employees (every tenth with a 100 KB photo) and times,
#     alternating, the employee screen to its first painted rows against the
#     client printing the same rows (all of them, and only the first page and
#     the count the screen reads), and a click on a department with 10 000
#     employees below it against the client's filtered query; peak memory;
#     and the department tree built against the client printing its five levels.
# Every figure is given as min / median / max.
#
# Environment: ORVO_BENCH_RUNS (timed rounds, default 5), ORVO_BENCH_ENGINES
# (default "sqlite postgres"), ORVO_BENCH_BIN, ORVO_ACCESS_CODE (as for
# bench/run-customers.sh), ORVO_BENCH_CUSTOMERS (default 100000),
# ORVO_BENCH_LOG_ROWS (default 1000000), ORVO_BENCH_PARTS (default "log staff").
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
runs="${ORVO_BENCH_RUNS:-5}"
customers="${ORVO_BENCH_CUSTOMERS:-100000}"
log_rows="${ORVO_BENCH_LOG_ROWS:-1000000}"
parts=" ${ORVO_BENCH_PARTS:-log staff} "

programs=(orvo_bench_admin)
source bench/common.sh

admin() { # engine options...
    local engine="$1"
    shift
    if [ "$engine" = sqlite ]; then
        "$bin/orvo_bench_admin" --server "$sqlite_db" --os-auth "$@" </dev/null
    else
        printf 'login=postgres\npassword=%s\n' "$PG_PRIVATE_PASSWORD" | "$bin/orvo_bench_admin" --server "$pg_server" "$@"
    fi
}

# The check the backup makes of its copy, alone.
check() { # engine file
    if [ "$1" = sqlite ]; then
        sqlite3 "$2" "pragma integrity_check"
    else
        pg_restore --list "$2"
    fi
}

by_hand() { # engine file
    if [ "$1" = sqlite ]; then
        sqlite3 "$sqlite_db" ".backup '$2'"
    else
        pg_dump -Fc -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -f "$2" orvo
    fi
}

listing="select * from czrz order by czy, czsj"
client() { # engine statement
    if [ "$1" = sqlite ]; then
        sqlite3 "$sqlite_db" "$2;"
    else
        psql -X -h 127.0.0.1 -p "$PG_PRIVATE_PORT" -U postgres -d orvo -c "$2"
    fi
}

ms() { # command... ; wall milliseconds, output discarded
    local start
    start=$(now_ms)
    "$@" >/dev/null
    echo $(($(now_ms) - start))
}

department_levels="$(for n in 2 4 6 8 10; do printf 'select bmbh, bmmc from bmjl where length(bmbh) = %d order by bmbh; ' "$n"; done)"
employee_columns="ygbh, xm, xb, csrq, jg, bmbh, rylbbh, zwbh, mz, zzmm, xl, zc, byyx, bysj, cjgzsj, bz, bmmc, rylbmc, zwmc"
staff() { # engine; the employee screen and a department click against the client
    local engine="$1" line dept
    echo "== $engine: adding 5000 departments and 100000 employees"
    line="$(admin "$engine" --mode fill-staff --departments 5000 --employees 100000)"
    echo "  $line"
    dept="$(figure dept "$line")"
    admin "$engine" --mode employees-first-paint >/dev/null # warm the caches once, untimed
    local trees=() levels=() line
    for round in $(seq "$runs"); do
        line="$(admin "$engine" --mode departments)"
        trees+=("$(figure tree_ms "$line")")
        echo "  department round $round: $line"
        levels+=("$(ms client "$engine" "$department_levels")")
    done
    printf '| %s | %s | %s | %s |\n' "$engine" "$(spread "${trees[@]}")" "$(spread "${levels[@]}")" \
        "$(awk -v a="$(median "${trees[@]}")" -v b="$(median "${levels[@]}")" 'BEGIN { printf "%.2f", a / b }')" >>"$departments"
    local screens=() fulls=() likes=() clicks=() filtered=() rss=()
    for round in $(seq "$runs"); do
        start=$(now_ms)
        admin "$engine" --mode employees-first-paint >/dev/null
        screens+=($(($(now_ms) - start)))
        fulls+=("$(ms client "$engine" "select $employee_columns from rsxx_view")")
        likes+=("$(ms client "$engine" "select $employee_columns from rsxx_view order by ygbh limit 128; select count(*) from rsxx_view")")
        line="$(admin "$engine" --mode employees --dept "$dept")"
        clicks+=("$(figure click_ms "$line")")
        rss+=("$(figure peak_rss_mb "$line")")
        filtered+=("$(ms client "$engine" "select $employee_columns from rsxx_view where bmbh like '$dept%'")")
        echo "  employee round $round: $line; whole ${screens[-1]} ms; client all ${fulls[-1]} ms," \
            "first page ${likes[-1]} ms, filtered ${filtered[-1]} ms"
    done
    local m_screen m_full m_like m_click m_filtered
    m_screen=$(median "${screens[@]}") m_full=$(median "${fulls[@]}") m_like=$(median "${likes[@]}")
    m_click=$(median "${clicks[@]}") m_filtered=$(median "${filtered[@]}")
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$engine" "$(spread "${screens[@]}")" \
        "$(spread "${fulls[@]}")" "$(spread "${likes[@]}")" \
        "$(awk -v a="$m_screen" -v b="$m_full" -v c="$m_like" 'BEGIN { printf "%.2f / %.2f", a / b, a / c }')" \
        "$(spread "${clicks[@]}")" "$(spread "${filtered[@]}")" \
        "$(awk -v a="$m_click" -v b="$m_filtered" 'BEGIN { printf "%.2f", a / b }')" "$(spread "${rss[@]}")" >>"$employees"
}

backups="$work/backups.txt" views="$work/views.txt" employees="$work/employees.txt" departments="$work/departments.txt"
: >"$departments"
: >"$backups"
: >"$views"
: >"$employees"
for engine in ${ORVO_BENCH_ENGINES:-sqlite postgres}; do
    [[ "$parts" == *" staff "* ]] && staff "$engine"
    [[ "$parts" == *" log "* ]] || continue
    echo "== $engine: filling $customers customers"
    fill "$engine" "$customers"
    ours=() theirs=() checks=()
    admin "$engine" --mode backup --file "$work/warm.bak" >/dev/null
    for round in $(seq "$runs"); do
        rm -f "$work/ours.bak" "$work/theirs.bak"
        ours+=("$(ms admin "$engine" --mode backup --file "$work/ours.bak")")
        theirs+=("$(ms by_hand "$engine" "$work/theirs.bak")")
        checks+=("$(ms check "$engine" "$work/ours.bak")")
        echo "  backup round $round: orvo ${ours[-1]} ms, by hand ${theirs[-1]} ms, the check alone ${checks[-1]} ms"
    done
    ratio=$(awk -v a="$(median "${ours[@]}")" -v b="$(median "${theirs[@]}")" 'BEGIN { printf "%.2f", a / b }')
    printf '| %s | %s | %s | %s | %s | %s / %s |\n' "$engine" "$(spread "${ours[@]}")" "$(spread "${theirs[@]}")" \
        "$ratio" "$(spread "${checks[@]}")" \
        "$(du -k "$work/ours.bak" | cut -f1)" "$(du -k "$work/theirs.bak" | cut -f1)" >>"$backups"

    echo "== $engine: adding $log_rows log rows"
    admin "$engine" --mode fill-log --rows "$log_rows"
    admin "$engine" --mode first-paint >/dev/null # warm the caches once, untimed
    screens=() prints=() menus=() operators=() filters=() rss=()
    for round in $(seq "$runs"); do
        start=$(now_ms)
        admin "$engine" --mode first-paint >/dev/null
        screens+=($(($(now_ms) - start)))
        line="$(admin "$engine" --mode log)"
        menus+=("$(figure menu_ms "$line")")
        operators+=("$(figure operator_ms "$line")")
        filters+=("$(figure filter_ms "$line")")
        rss+=("$(figure peak_rss_mb "$line")")
        prints+=("$(ms client "$engine" "$listing")")
        echo "  viewer round $round: $line; whole ${screens[-1]} ms; client ${prints[-1]} ms"
    done
    ratio=$(awk -v a="$(median "${screens[@]}")" -v b="$(median "${prints[@]}")" 'BEGIN { printf "%.2f", a / b }')
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$engine" "$(spread "${screens[@]}")" "$(spread "${prints[@]}")" \
        "$ratio" "$(spread "${menus[@]}")" "$(spread "${operators[@]}")" "$(spread "${filters[@]}")" \
        "$(spread "${rss[@]}")" >>"$views"
done

if [[ "$parts" == *" staff "* ]]; then
    echo
    echo "Employee screen over 100000 employees in 5000 departments; $runs rounds; times in ms"
    echo "| engine | screen to first paint (whole process) | client, all rows | client, first page + count |" \
        "ratio to all / to like | click on 10 000 employees | client, filtered | click ratio | peak RSS MB |"
    echo "|---|---|---|---|---|---|---|---|---|"
    cat "$employees"
    echo
    echo "Department tree of 5000 departments: read and built, fully open, in the screen (部门刷新) against the client printing the five levels"
    echo "| engine | tree built | client, five levels | ratio |"
    echo "|---|---|---|---|"
    cat "$departments"
fi
[[ "$parts" == *" log "* ]] || exit 0
echo
echo "Backup of the bench database ($customers customers); $runs rounds; $(nproc) cores; times in ms"
echo "| engine | orvo_bench_admin --mode backup | by hand | ratio | of it, the check alone | size KB (orvo / by hand) |"
echo "|---|---|---|---|---|---|"
cat "$backups"
echo
echo "Log viewer over $log_rows log rows; $runs rounds; times in ms"
echo "| engine | viewer to first paint (whole process) | client printing the rows | ratio | operator menu |" \
    "operator chosen | time filter | peak RSS MB |"
echo "|---|---|---|---|---|---|---|---|"
cat "$views"
