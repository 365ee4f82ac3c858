#!/usr/bin/env bash
# Builds the Debian package build/package/kelvora_1.30_amd64.deb: the programs built
# as Debian builds them (the shared C++ runtime, dpkg-buildflags' hardening), installed
# under /usr, and packed by CPack, whose Depends come from dpkg-shlibdeps. Install it
# with `sudo apt install ./build/package/kelvora_1.30_amd64.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
# dpkg-shlibdeps (dpkg-dev) and file, which CPack asks which files are programs.
kelvora_ensure_packages dpkg-dev file || exit 1
# Debian's flags (-O2, fortified functions, stack protector, read-only relocations)
# and the rest of hardening=+all (PIE, immediate binding) are taken at the build
# tree's first configuration.
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" kelvora_build package >&2
mkdir -p build/package
rm -f build/package/kelvora_*.deb
(cd build/package-build && cpack -G DEB -B "$PWD/../package" >&2)
rm -rf build/package/_CPack_Packages
deb="$(ls build/package/kelvora_*_amd64.deb)"
echo "$deb"
