#!/usr/bin/env bash
# Builds the program with its desktop front end (not the tests) and runs it on the
# embedded demo board. Extra arguments go to the program, e.g. scripts/run.sh --info
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
kelvora_ensure_packages || exit 1
kelvora_build default kelvora >&2
exec ./build/default/kelvora "$@"
