#!/usr/bin/env bash
# Builds the suite and starts the CRM client on its embedded database. The
# first start makes a demo database; later starts reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The programs, the delivered scripts and the report templates; not the tests.
bash scripts/build.sh --target orvocrm orvoadmin orvobuild orvo_scripts orvo_reports orvo_help

bin=build/bin
if [ ! -f "$bin/ORVO.db" ]; then
    bash scripts/make-demo.sh "$bin"
fi

# Report templates and the toolbar layouts are looked up in the current folder.
cd "$bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting on a virtual X server (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1280x800x24" ./orvocrm "$@"
fi
exec ./orvocrm "$@"
