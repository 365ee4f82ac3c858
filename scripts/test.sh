#!/usr/bin/env bash
# Builds Kelvora and runs the whole test suite. With "asan" as argument the suite is
# built and run with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
preset="${1:-default}"
kelvora_ensure_packages || exit 1
kelvora_build "$preset"
ctest --preset "$preset" -j "$(nproc)"
