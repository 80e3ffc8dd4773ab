#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test
# ("scripts/install-deps.sh packaging": and to build and check its package),
# and any other packages named as arguments.
set -euo pipefail

# libqt6opengl6-dev: the CMake files of Qt Charts need those of Qt OpenGL, which
# qt6-charts-dev does not pull in.
packages=(
    g++ cmake ninja-build pkg-config ccache
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libgl-dev
    libsqlite3-dev sqlite3 libpq-dev libsodium-dev postgresql libquazip1-qt6-dev
    fonts-noto-cjk fonts-dejavu-core fonts-droid-fallback xvfb xauth poppler-utils
    libicu-dev libopencc-dev rime-data-pinyin-simp
)
# "packaging": what scripts/package.sh and scripts/package-check.sh need as well
# (dpkg-shlibdeps and file for CPack; the checkers; a virtual display's tools).
if [ "${1:-}" = packaging ]; then
    packages+=(dpkg-dev file lintian appstream desktop-file-utils xdotool imagemagick)
    shift
fi
# More for one script only, given as arguments (the failover drill's manager).
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
