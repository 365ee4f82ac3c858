#!/usr/bin/env bash
# The tray program idle on the demo board, beside the least Qt tray program
# (bench/minimal_tray: a 16 x 16 icon drawn afresh and handed over once a second)
# and the same with an empty 200-ms timer (what ticking as often as the tray costs a
# Qt program by itself), all in one run on the same X server and notification area:
# for each, its
# resident memory after it has settled, the processor time of all its threads over
# a minute as a share of one core, and its wake-ups a second (the times its threads
# went to sleep and were woken: their voluntary context switches). The tray's 200-ms
# tick alone is 5 wake-ups a second. On a virtual X server with the XEmbed
# notification area trayer (Debian's xvfb and trayer), or on $DISPLAY when DESKTOP=1
# is given.
#
#   bench/tray_idle.sh [PROGRAM [MINIMAL]]
#       PROGRAM defaults to build/default/kelvora, MINIMAL to
#       build/default/kelvora_minimal_tray
#
# Environment: SECONDS_MEASURED (default 60), SETTLE (default 10).
set -euo pipefail

cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/default/kelvora}")"
minimal="$(realpath "${2:-build/default/kelvora_minimal_tray}")"
measured="${SECONDS_MEASURED:-60}"
settle="${SETTLE:-10}"
for p in "$program" "$minimal"; do
    if [ ! -x "$p" ]; then
        echo "bench/tray_idle.sh: no program at $p (build it first)" >&2
        exit 1
    fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
    # The trays first, then the notification area and the X server.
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
    # -noreset: the server does not start afresh (dropping connections being set up)
    # whenever its last client has gone.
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
XDG_RUNTIME_DIR="$work" "$minimal" &
least=$!
pids+=("$least")
XDG_RUNTIME_DIR="$work" "$minimal" --tick &
ticking=$!
pids+=("$ticking")
sleep "$settle"

# The processor time (ns) and the voluntary context switches of all the threads of
# a process, and its resident memory (KiB).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches:/ { s += $2 } END { printf "%d", s }'; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

declare -A cpu0 sw0 rss0
for p in "$tray" "$least" "$ticking"; do
    cpu0[$p]=$(cpu_ns "$p")
    sw0[$p]=$(switches "$p")
    rss0[$p]=$(rss_kib "$p")
done
start_wall=$(date +%s%N)
sleep "$measured"
end_wall=$(date +%s%N)
wall=$((end_wall - start_wall))

echo "Idle beside the least Qt tray ($DISPLAY), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), ${measured} s measured"
printf "  %-24s %12s %12s %14s %12s\n" "" "memory MiB" "cpu ms" "% of a core" "wake-ups/s"
declare -A share wakes
for p in "$tray" "$least" "$ticking"; do
    c=$(($(cpu_ns "$p") - cpu0[$p]))
    s=$(($(switches "$p") - sw0[$p]))
    name="kelvora --ui tray"
    [ "$p" = "$least" ] && name="minimal Qt tray"
    [ "$p" = "$ticking" ] && name="  with a 200-ms tick"
    share[$p]=$(awk -v c="$c" -v w="$wall" 'BEGIN { printf "%.4f", 100 * c / w }')
    wakes[$p]=$(awk -v s="$s" -v w="$wall" 'BEGIN { printf "%.2f", s / (w / 1e9) }')
    awk -v n="$name" -v r="${rss0[$p]}" -v c="$c" -v p="${share[$p]}" -v k="${wakes[$p]}" \
        'BEGIN { printf "  %-24s %12.1f %12.1f %14.3f %12.2f\n", n, r / 1024, c / 1e6, p, k }'
done
ratio() {
    awk -v n="$1" -v a="${share[$tray]}" -v b="${share[$2]}" -v x="${wakes[$tray]}" -v y="${wakes[$2]}" \
        'BEGIN { printf "  the tray / %s: processor time %.2f, wake-ups %.2f\n", n, (b > 0 ? a / b : 0), (y > 0 ? x / y : 0) }'
}
ratio "the least tray" "$least"
ratio "the least tray with the tick" "$ticking"
