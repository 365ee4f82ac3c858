#!/usr/bin/env bash
# One fuzz target's short run, as CTest has it (label "fuzz"):
#   bench/fuzz/brief_run.sh TARGET BINARY WORKDIR
# Runs BINARY for $KELVORA_FUZZ_RUNS executions (default 20000) with a fixed seed on
# the target's seeds, with what it finds kept in WORKDIR (emptied first; the seeds in
# the source tree are only read). Fails when the target finds a crash, a leak, a hang,
# an excessive allocation or a broken property, or when it did not run them all.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
. "$source_dir/bench/fuzz/targets.sh"
target="$1"
binary="$2"
work="$3"
runs="${KELVORA_FUZZ_RUNS:-20000}"
rm -rf "$work"
mkdir -p "$work/corpus"
seeds=()
for s in $(kelvora_fuzz_seeds "$target"); do
    seeds+=("$source_dir/$s")
done
export UBSAN_OPTIONS="print_stacktrace=1"
status=0
# shellcheck disable=SC2046
"$binary" $(kelvora_fuzz_options "$target") $(kelvora_fuzz_dict "$target" "$source_dir") -seed=1 -runs="$runs" -artifact_prefix="$work/" \
    "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! grep -q "^Done $runs runs" "$work/log"; then
    cat "$work/log" >&2
    echo "$target: the fuzz target failed (status $status); the input is in $work/" >&2
    exit 1
fi
grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -1 || true
