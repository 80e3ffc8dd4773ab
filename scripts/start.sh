#!/usr/bin/env bash
# Builds the suite and starts the CRM client on its embedded database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting on a virtual X server (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1280x800x24" build/bin/orvocrm "$@"
fi
exec build/bin/orvocrm "$@"
