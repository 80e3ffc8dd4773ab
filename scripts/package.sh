#!/usr/bin/env bash
# Builds the Debian package build/orvo_VERSION_amd64.deb: the three programs,
# their menu entries, icons and manual pages, and what they read under
# /usr/share/orvo. Prints the package's name and size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh packaging
bash scripts/build.sh --target orvo_package_files
rm -f build/orvo_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/orvo_*.deb)
echo "Package: $deb, $(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
