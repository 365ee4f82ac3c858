#!/usr/bin/env bash
# The tray program idle on the demo board: its resident memory after it has settled,
# and the processor time of all its threads over a minute of 200-ms ticks, as a share
# of one core. On a virtual X server with the XEmbed notification area trayer (Debian's
# xvfb and trayer), or on $DISPLAY when DESKTOP=1 is given.
#
#   bench/tray_idle.sh [PROGRAM]     PROGRAM defaults to build/default/kelvora
#
# Environment: SECONDS_MEASURED (default 60), SETTLE (default 10).
set -euo pipefail

cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/default/kelvora}")"
measured="${SECONDS_MEASURED:-60}"
settle="${SETTLE:-10}"
if [ ! -x "$program" ]; then
    echo "bench/tray_idle.sh: no program at $program (build it first)" >&2
    exit 1
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    # The tray first, then its notification area and the X server.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
        wait "${pids[$i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
chmod 700 "$work"

if [ "${DESKTOP:-0}" != 1 ]; then
    for tool in Xvfb trayer; do
        command -v "$tool" >/dev/null || { echo "bench/tray_idle.sh: needs $tool (apt-get install xvfb trayer)" >&2; exit 1; }
    done
    exec 3<> "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")"
    trayer --edge top --align right --height 32 --widthtype pixel --width 200 >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi

cd "$work"
XDG_RUNTIME_DIR="$work" KELVORA_LOCK_DIR="$work" "$program" --ui tray --registry "$work/r.reg" &
tray=$!
pids+=("$tray")
sleep "$settle"
rss_kib=$(awk '/^VmRSS:/ { print $2 }' "/proc/$tray/status")
cpu_ns() { cat /proc/"$tray"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
start_cpu=$(cpu_ns)
start_wall=$(date +%s%N)
sleep "$measured"
end_cpu=$(cpu_ns)
end_wall=$(date +%s%N)
rss_after=$(awk '/^VmRSS:/ { print $2 }' "/proc/$tray/status")
echo "The tray program idle on the demo board ($DISPLAY), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v a="$rss_kib" -v b="$rss_after" 'BEGIN { printf "  resident memory   %.1f MiB after %s s, %.1f MiB at the end\n", a / 1024, "'"$settle"'", b / 1024 }'
awk -v c=$((end_cpu - start_cpu)) -v w=$((end_wall - start_wall)) \
    'BEGIN { printf "  processor time    %.1f ms in %.1f s: %.3f %% of one core\n", c / 1e6, w / 1e9, 100 * c / w }'
