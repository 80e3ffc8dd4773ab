#!/usr/bin/env bash
# Configures and builds the suite into build/ (programs in build/bin).
# Arguments go to the build tool, e.g. "--target orvocrm".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${ORVO_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build "$@"
