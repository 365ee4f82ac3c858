#!/usr/bin/env bash
# The kernel's sensors beside lm-sensors: on a four-socket server's 16 hwmon devices
# (tests/fixtures/hwmon/server.tree: 186 voltage, temperature and fan inputs and 8 of
# current and power), in one run, the wall time of `kelvora --hwmon --once --json`
# (sixteen inputs read) next to `sensors -j` (every input and limit read), with no
# registry file (the run chooses its channels) and with one holding all sixteen; then
# one monitor cycle on that tree (kelvora_hwmon_cycle_bench: RefreshReadings through
# libsensors).
#
#   bench/hwmon.sh [PROGRAM]     PROGRAM defaults to build/default/kelvora
#
# The tree lies over /sys/class/hwmon in a private user and mount namespace
# (tests/support/hwmon-tree, `unshare -rm`) with an empty libsensors configuration, so
# both programs read the same files on any machine and the machine's own sensors are
# left alone. Uses hyperfine when it is installed, else a plain loop of timed runs.
# Environment: RUNS (default 200), WARMUP (default 20).
set -euo pipefail

script="$(realpath "$0")"
cd "$(dirname "$script")/.."
program="$(realpath "${1:-build/default/kelvora}")"
cycle_bench="$(dirname "$program")/kelvora_hwmon_cycle_bench"
runs="${RUNS:-200}"
warmup="${WARMUP:-20}"

if [ ! -x "$program" ]; then
    echo "bench/hwmon.sh: no program at $program (build it first)" >&2
    exit 1
fi
if ! command -v sensors >/dev/null; then
    echo "bench/hwmon.sh: needs lm-sensors: sudo apt-get install -y lm-sensors" >&2
    exit 1
fi

# Once: onto the server's tree, then the rest of the script.
if [ -z "${KELVORA_HWMON_CLASS:-}" ]; then
    exec tests/support/hwmon-tree tests/fixtures/hwmon/server.tree -- bash "$script" "$program"
fi
sensors="$(command -v sensors)"
devices="$("$sensors" -j 2>/dev/null | grep -c '^   "[^"]*":{' || true)"
if [ "$devices" -ne 16 ]; then
    echo "bench/hwmon.sh: sensors -j reads $devices devices from the tree, not 16" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" KELVORA_LOCK_DIR="$work"
absent="$work/absent.reg"
full="$work/full.reg"
{
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n'
    for ch in 0 1 2 3 4 5 6 7 8; do
        printf '"HwmonVolt%d"="nct6779-isa-0290/in%d"\n' "$ch" "$ch"
    done
    printf '"HwmonTemp0"="nct6779-isa-0290/temp1"\n"HwmonTemp1"="coretemp-isa-0000/temp1"\n'
    printf '"HwmonTemp2"="nvme-pci-5e00/temp1"\n"HwmonTemp3"="drivetemp-scsi-0-0/temp1"\n'
    printf '"HwmonFan0"="nct6779-isa-0290/fan1"\n"HwmonFan1"="nct6779-isa-0290/fan2"\n'
    printf '"HwmonFan2"="nct6779-isa-0290/fan4"\n'
} >"$full"
if ! "$program" --hwmon --registry "$full" --once --json | grep -q '"value": 0.912'; then
    echo "bench/hwmon.sh: kelvora --hwmon does not read the tree's nct6779 in0" >&2
    exit 1
fi

names=("sensors -j (16 devices: every input)"
       "kelvora --hwmon --once --json (no registry file)"
       "kelvora --hwmon --once --json (registry file)")
commands=("$sensors -j"
          "$program --hwmon --registry $absent --once --json"
          "$program --hwmon --registry $full --once --json")

# Prints "name<TAB>mean seconds<TAB>standard deviation seconds" per command.
. "$(dirname "$script")/command_timing.sh"
time_commands

echo "The server's 16 hwmon devices: $runs runs each after $warmup warm-up runs, by $tool"
echo "on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$results" | awk -F'\t' '
    NR == 1 { base = $2 }
    {
        sd = ($3 == "-") ? "" : sprintf(" +- %.2f", $3 * 1000)
        printf "  %-50s %7.2f ms%-10s %5.2f x sensors -j\n", $1, $2 * 1000, sd, $2 / base
    }'

if [ -x "$cycle_bench" ]; then
    echo "One monitor cycle on the same tree (sixteen channels through libsensors):"
    "$cycle_bench" --benchmark_format=csv 2>/dev/null |
        awk -F, '/^"BM_/ { gsub(/"/, "", $1); printf "  %-50s %7.1f us (cpu %.1f us, %s iterations)\n", $1, $3, $4, $2 }'
else
    echo "(no $cycle_bench: build the benchmarks for the monitor cycle)"
fi
