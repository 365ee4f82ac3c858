#!/usr/bin/env bash
# Start-up cost beside lm-sensors: the wall time of one `kelvora --once --json` and
# one `kelvora --info --json` on the demo board, next to `sensors -j`, each with no
# registry file and with a full one (as a monitor run leaves it), in one run.
#
#   bench/startup.sh [PROGRAM]     PROGRAM defaults to build/default/kelvora
#
# Uses hyperfine when it is installed, else a plain loop of timed runs. Installs
# Debian's lm-sensors when `sensors` is missing (as root; otherwise says how).
# `sensors -j` exits with 1 on a machine without hwmon drivers; it is timed all
# the same. Environment: RUNS (default 200), WARMUP (default 20).
set -euo pipefail

cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/default/kelvora}")"
runs="${RUNS:-200}"
warmup="${WARMUP:-20}"

if [ ! -x "$program" ]; then
    echo "bench/startup.sh: no program at $program (build it first)" >&2
    exit 1
fi
if ! command -v sensors >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing lm-sensors" >&2
        DEBIAN_FRONTEND=noninteractive apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lm-sensors >&2
    else
        echo "bench/startup.sh: needs lm-sensors: sudo apt-get install -y lm-sensors" >&2
        exit 1
    fi
fi
sensors="$(command -v sensors)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"  # the monitor run below writes its logs into the working directory
absent="$work/absent.reg"
full="$work/full.reg"
# Six simulated seconds leave every setting in the registry file.
"$program" --simulate 6 --registry "$full" >/dev/null
if [ ! -s "$full" ]; then
    echo "bench/startup.sh: the monitor run wrote no registry file" >&2
    exit 1
fi

names=("sensors -j"
       "kelvora --once --json (no registry file)" "kelvora --once --json (registry file)"
       "kelvora --info --json (no registry file)" "kelvora --info --json (registry file)")
commands=("$sensors -j"
          "$program --once --json --registry $absent" "$program --once --json --registry $full"
          "$program --info --json --registry $absent" "$program --info --json --registry $full")

# Prints "name<TAB>mean seconds<TAB>standard deviation seconds" per command.
measure_with_hyperfine() {
    local args=()
    for i in "${!commands[@]}"; do
        args+=("--command-name=${names[$i]}" "${commands[$i]}")
    done
    hyperfine -N -i --style none --warmup "$warmup" --runs "$runs" \
        --export-csv "$work/times.csv" "${args[@]}" >/dev/null 2>"$work/hyperfine.err" ||
        { cat "$work/hyperfine.err" >&2; return 1; }
    # CSV columns: command, mean, stddev, median, user, system, min, max.
    tail -n +2 "$work/times.csv" | awk -F, '{ printf "%s\t%s\t%s\n", $1, $2, $3 }'
}

measure_with_loop() {
    for i in "${!commands[@]}"; do
        local c="${commands[$i]}"
        for ((n = 0; n < warmup; ++n)); do $c >/dev/null 2>&1 || true; done
        local start end
        start=$(date +%s%N)
        for ((n = 0; n < runs; ++n)); do $c >/dev/null 2>&1 || true; done
        end=$(date +%s%N)
        awk -v name="${names[$i]}" -v ns=$((end - start)) -v runs="$runs" \
            'BEGIN { printf "%s\t%.9f\t-\n", name, ns / runs / 1e9 }'
    done
}

if command -v hyperfine >/dev/null; then
    tool="hyperfine $(hyperfine --version | awk '{ print $2 }')"
    results="$(measure_with_hyperfine)"
else
    tool="a timed loop (hyperfine is not installed)"
    results="$(measure_with_loop)"
fi

echo "Start-up beside sensors -j: $runs runs each after $warmup warm-up runs, by $tool"
echo "on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$results" | awk -F'\t' '
    NR == 1 { base = $2 }
    {
        sd = ($3 == "-") ? "" : sprintf(" +- %.2f", $3 * 1000)
        printf "  %-42s %7.2f ms%-10s %5.2f x sensors -j\n", $1, $2 * 1000, sd, $2 / base
    }'
