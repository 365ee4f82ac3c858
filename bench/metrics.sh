#!/usr/bin/env bash
# The metrics endpoint beside node_exporter's hwmon collector, in one run: on a
# four-socket server's 16 hwmon devices (tests/fixtures/hwmon/server.tree: 186 voltage,
# temperature and fan inputs), `kelvora --hwmon --ui none --metrics` (sixteen channels,
# formatted once per cycle) and `prometheus-node-exporter --collector.disable-defaults
# --collector.hwmon` (every input read per scrape) each scraped with wrk for DURATION
# seconds at 1 and at 8 connections: scrapes per second, mean and 99th-percentile
# latency, and each server's resident memory (VmRSS, and its peak VmHWM) after the runs.
#
#   bench/metrics.sh [PROGRAM]     PROGRAM defaults to build/default/kelvora
#
# The tree lies over /sys/class/hwmon in a private user and mount namespace
# (tests/support/hwmon-tree, `unshare -rm`), so both read the same files on any machine.
# Needs wrk, curl and prometheus-node-exporter (Debian packages of those names).
# Environment: DURATION (default 10).
set -euo pipefail

script="$(realpath "$0")"
cd "$(dirname "$script")/.."
program="$(realpath "${1:-build/default/kelvora}")"
duration="${DURATION:-10}"

for tool in wrk curl prometheus-node-exporter; do
    if ! command -v "$tool" >/dev/null; then
        echo "bench/metrics.sh: needs $tool: sudo apt-get install -y $tool" >&2
        exit 1
    fi
done
if [ -z "${KELVORA_HWMON_CLASS:-}" ]; then
    exec tests/support/hwmon-tree tests/fixtures/hwmon/server.tree -- bash "$script" "$program"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" KELVORA_LOCK_DIR="$work"

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
wait_for() {
    for _ in $(seq 1 150); do
        if curl -sf -o /dev/null "$1"; then
            return 0
        fi
        sleep 0.2
    done
    echo "bench/metrics.sh: nothing answers at $1" >&2
    exit 1
}

kport="$(free_port)"
"$program" --hwmon --ui none --metrics "$kport" >/dev/null 2>"$work/kelvora.err" &
pids+=($!)
kpid=$!
nport="$(free_port)"
prometheus-node-exporter --collector.disable-defaults --collector.hwmon \
    --web.listen-address "127.0.0.1:$nport" >/dev/null 2>"$work/node_exporter.err" &
pids+=($!)
npid=$!
wait_for "http://127.0.0.1:$kport/metrics"
wait_for "http://127.0.0.1:$nport/metrics"
ksamples="$(curl -s "http://127.0.0.1:$kport/metrics" | grep -vc '^#' || true)"
nsamples="$(curl -s "http://127.0.0.1:$nport/metrics" | grep -c '^node_hwmon' || true)"

# "scrapes/s mean-latency p99-latency" of one wrk run.
scrape() {
    wrk -t"$2" -c"$2" -d"${duration}s" --latency "$1" | awk '
        /^    Latency/ { mean = $2 }
        /^     99%/ { p99 = $2 }
        /^Requests\/sec/ { rps = $2 }
        END { printf "%s %s %s", rps, mean, p99 }'
}
memory() {
    awk '/^VmRSS/ { rss = $2 } /^VmHWM/ { hwm = $2 } END { printf "%d KiB (peak %d KiB)", rss, hwm }' "/proc/$1/status"
}

printf 'Server (samples per scrape)                        conns  scrapes/s      mean       p99\n'
for conns in 1 8; do
    read -r rps mean p99 <<<"$(scrape "http://127.0.0.1:$kport/metrics" "$conns")"
    printf '%-50s %5d %10s %9s %9s\n' "kelvora --hwmon --metrics ($ksamples)" "$conns" "$rps" "$mean" "$p99"
    read -r rps mean p99 <<<"$(scrape "http://127.0.0.1:$nport/metrics" "$conns")"
    printf '%-50s %5d %10s %9s %9s\n' "node_exporter --collector.hwmon ($nsamples)" "$conns" "$rps" "$mean" "$p99"
done
printf '\nResident memory after the runs:\n'
printf '  kelvora --hwmon --metrics        %s\n' "$(memory "$kpid")"
printf '  node_exporter --collector.hwmon  %s\n' "$(memory "$npid")"
