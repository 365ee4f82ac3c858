#!/usr/bin/env bash
# Start-up cost beside lm-sensors: the wall time of one `kelvora --once --json` and
# one `kelvora --info --json` on the demo board, next to `sensors -j` reading one chip,
# each with no registry file and with a full one (as a monitor run leaves it), in one
# run.
#
#   bench/startup.sh [PROGRAM]     PROGRAM defaults to build/default/kelvora
#
# `sensors -j` reads an IT8728F as the kernel's it87 driver publishes it (nine
# voltages, three temperatures, three fans with their limits and alarms): the script
# runs itself in a private user and mount namespace (`unshare -rm`) with a tmpfs over
# /sys/class/hwmon (over /sys/class where the machine has no hwmon class) holding that
# chip's files, so it compares against a `sensors` that reads a chip on any machine,
# and the machine's own sensors are left alone.
#
# Uses hyperfine when it is installed, else a plain loop of timed runs. Installs
# Debian's lm-sensors when `sensors` is missing (as root; otherwise says how).
# Environment: RUNS (default 200), WARMUP (default 20).
set -euo pipefail

script="$(realpath "$0")"
cd "$(dirname "$script")/.."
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

# The chip's files under `dir`, laid out as the kernel lays out a platform device's
# hwmon class device: hwmon0 links to the device's hwmon directory, whose `device`
# links back to the device, whose `subsystem` names the platform bus.
make_hwmon_tree() {
    local class="$1" device="$1/.devices/platform/it87.656"
    local hwmon="$device/hwmon/hwmon0"
    mkdir -p "$hwmon" "$class/.bus/platform"
    ln -s ../../.bus/platform "$device/subsystem"
    ln -s ../../../it87.656 "$hwmon/device"
    ln -s .devices/platform/it87.656/hwmon/hwmon0 "$class/hwmon0"
    echo it8728 >"$hwmon/name"
    local millivolts=(1104 1500 3312 2976 1200 1056 2232 3024 3184)
    for i in "${!millivolts[@]}"; do
        echo "${millivolts[$i]}" >"$hwmon/in${i}_input"
        echo 0 >"$hwmon/in${i}_min"
        echo 4080 >"$hwmon/in${i}_max"
        echo 0 >"$hwmon/in${i}_alarm"
    done
    for i in 1 2 3; do
        echo $((30000 + i * 6000)) >"$hwmon/temp${i}_input"
        echo 127000 >"$hwmon/temp${i}_max"
        echo -128000 >"$hwmon/temp${i}_min"
        echo 4 >"$hwmon/temp${i}_type"
        echo 0 >"$hwmon/temp${i}_alarm"
        echo $((1500 + i * 350)) >"$hwmon/fan${i}_input"
        echo 0 >"$hwmon/fan${i}_min"
        echo 0 >"$hwmon/fan${i}_alarm"
    done
}

# Once: into the namespace, the chip's files in place, then the rest of the script.
if [ -z "${KELVORA_BENCH_HWMON:-}" ]; then
    exec env KELVORA_BENCH_HWMON=1 unshare -rm bash "$script" "$program"
fi
if [ -d /sys/class/hwmon ]; then
    mount -t tmpfs kelvora-bench /sys/class/hwmon
else
    mount -t tmpfs kelvora-bench /sys/class
    mkdir /sys/class/hwmon
fi
make_hwmon_tree /sys/class/hwmon
if ! "$sensors" -j 2>/dev/null | grep -q '"it8728-isa-0290"'; then
    echo "bench/startup.sh: sensors -j reads no chip from the prepared files" >&2
    exit 1
fi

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

names=("sensors -j (one IT8728F)"
       "kelvora --once --json (no registry file)" "kelvora --once --json (registry file)"
       "kelvora --info --json (no registry file)" "kelvora --info --json (registry file)")
commands=("$sensors -j"
          "$program --once --json --registry $absent" "$program --once --json --registry $full"
          "$program --info --json --registry $absent" "$program --info --json --registry $full")

# Prints "name<TAB>mean seconds<TAB>standard deviation seconds" per command.
. "$(dirname "$script")/command_timing.sh"
time_commands

echo "Start-up beside sensors -j: $runs runs each after $warmup warm-up runs, by $tool"
echo "on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$results" | awk -F'\t' '
    NR == 1 { base = $2 }
    {
        sd = ($3 == "-") ? "" : sprintf(" +- %.2f", $3 * 1000)
        printf "  %-42s %7.2f ms%-10s %5.2f x sensors -j\n", $1, $2 * 1000, sd, $2 / base
    }'
