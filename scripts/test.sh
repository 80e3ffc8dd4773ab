#!/usr/bin/env bash
# Builds the suite and runs every test: on SQLite, and on a private
# PostgreSQL server that lives only as long as this script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

source scripts/pg-pair.sh
# A second server first: the backup test restores its dump there.
pg_private_start
RESTORE_DIR="$PG_PRIVATE_DIR"
export ORVO_TEST_PG_RESTORE_PORT="$PG_PRIVATE_PORT"
export ORVO_TEST_PG_RESTORE_PASSWORD="$PG_PRIVATE_PASSWORD"
trap 'pg_pair_stop; pg_private_stop; PG_PRIVATE_DIR="$RESTORE_DIR" pg_private_stop' EXIT
pg_private_start
# A primary and its standby for the failover test, which uses them up.
pg_pair_start

export ORVO_TEST_PG_PAIR_SERVERS="$PG_PAIR_SERVERS"
export ORVO_TEST_PG_PAIR_DIR="$PG_PAIR_DIR"
export ORVO_TEST_PG_PAIR_PASSWORD="$PG_PAIR_PASSWORD"

export ORVO_TEST_PG_HOST=127.0.0.1
export ORVO_TEST_PG_PORT="$PG_PRIVATE_PORT"
export ORVO_TEST_PG_USER=postgres
export ORVO_TEST_PG_PASSWORD="$PG_PRIVATE_PASSWORD"

ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
