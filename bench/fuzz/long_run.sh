#!/usr/bin/env bash
# A long run of every fuzz target, and the line coverage its corpus reaches:
#   bench/fuzz/long_run.sh [RUNS [SECONDS]]
#   bench/fuzz/long_run.sh --report     (the table again, from the last run's logs)
# Builds the targets with clang into build/fuzz-long (sanitizers) and
# build/fuzz-coverage (source-based coverage), runs each target for RUNS executions
# (default 10 million; SECONDS, default 5400, is a safety net per target) from its seeds
# with a fixed seed, all four at once (at most four fuzzer processes; a slow target gets
# a second one when a fast one is done), keeping what they find in
# build/fuzz-long/corpus/TARGET, then replays each final corpus through the
# coverage build and has llvm-cov report the lines and functions of the program's
# files the target reads through. Prints one table; the logs stay in build/fuzz-long.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/fuzz/targets.sh
report_only=false
if [ "${1:-}" = "--report" ]; then
    report_only=true
    shift
fi
runs="${1:-10000000}"
seconds="${2:-5400}"
clang="$(command -v clang++-14 || command -v clang++)"
llvm_bin="$(dirname "$(readlink -f "$clang")")"
long=build/fuzz-long
coverage=build/fuzz-coverage
jobs="${KELVORA_JOBS:-4}"

if ! $report_only; then
    cmake -S bench/fuzz -B "$long" -DCMAKE_CXX_COMPILER="$clang" >/dev/null
    cmake --build "$long" -j "$jobs" >/dev/null
    cmake -S bench/fuzz -B "$coverage" -DCMAKE_CXX_COMPILER="$clang" -DKELVORA_FUZZ_COVERAGE=ON >/dev/null
    cmake --build "$coverage" -j "$jobs" >/dev/null

    # fuzz TARGET WORKER SEED SECONDS: one fuzzer process on the target's corpus, logging
    # to $long/TARGET.WORKER.log. Processes of one target share its corpus directory and
    # take up what the others add to it (libFuzzer reloads it).
    fuzz() {
        local t="$1" worker="$2" seed="$3" time="$4"
        # shellcheck disable=SC2046
        "$long/kelvora_${t}_fuzz" $(kelvora_fuzz_options "$t") $(kelvora_fuzz_dict "$t" .) \
            -seed="$seed" -runs="$runs" \
            -max_total_time="$time" -artifact_prefix="$long/artifacts/$t/" \
            "$long/corpus/$t" $(kelvora_fuzz_seeds "$t") >"$long/$t.$worker.log" 2>&1 &
    }

    # Every run starts from the seeds alone.
    rm -rf "$long"/*.log "$long/corpus" "$long/artifacts"
    declare -A main helper
    for t in $KELVORA_FUZZ_TARGETS; do
        mkdir -p "$long/corpus/$t" "$long/artifacts/$t"
        fuzz "$t" 1 1 "$seconds"
        main[$t]=$!
    done
    start=$SECONDS
    # Four processes at a time: when a target is done, its place goes to a second process
    # of a slower one still running (the slowest first), until that target's first process
    # ends; the executions of a target are those of its processes together.
    running() { kill -0 "$1" 2>/dev/null; }
    while :; do
        # A fault shows in the logs, which are read below; a second process that is
        # stopped exits non-zero too.
        wait -n || true
        alive=()
        for t in $KELVORA_FUZZ_TARGETS; do
            running "${main[$t]}" && alive+=("$t")
            if ! running "${main[$t]}" && [ -n "${helper[$t]:-}" ] && running "${helper[$t]}"; then
                kill -TERM "${helper[$t]}"
            fi
        done
        [ "${#alive[@]}" -eq 0 ] && break
        left=$((seconds - (SECONDS - start)))
        for t in $KELVORA_FUZZ_SLOWEST_FIRST; do
            if [ "$(jobs -rp | wc -l)" -lt 4 ] && [ -z "${helper[$t]:-}" ] && running "${main[$t]}" &&
                [ "$left" -gt 60 ]; then
                fuzz "$t" 2 2 "$left"
                helper[$t]=$!
            fi
        done
    done
    wait || true
fi

# The program's files each target reads through, for the coverage report.
files_of() {
    case "$1" in
        registry) echo src/platform/linux/regedit_document.cpp ;;
        board) echo src/sim/board_file.cpp src/sim/board_json.cpp src/sim/board_reader.cpp \
            src/sim/timeline_reader.cpp src/sim/device_board.cpp src/sim/device_id.cpp \
            src/sim/smbus_host_board.cpp ;;
        actions) echo src/ui/render/action_steps.cpp ;;
        options) echo src/app/options.cpp ;;
    esac
}

status=0
printf '%-9s %12s %8s %7s %7s %7s  %s\n' target executions exec/s cov ft corpus \
    "lines / functions covered"
for t in $KELVORA_FUZZ_TARGETS; do
    logs=("$long/$t".*.log)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${logs[@]}" | awk '{n += $1} END {print n}')
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "${logs[@]}" | paste -sd+)
    # The first process's last figures: it saw what the second one added to the corpus.
    last=$(grep -E '^#[0-9]+' "$long/$t.1.log" | tail -1)
    cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    corpus=$(find "$long/corpus/$t" $(kelvora_fuzz_seeds "$t") -type f | wc -l)
    profile="$coverage/$t.profdata"
    rm -f "$coverage/$t."*.profraw
    # Every input of the final corpus and the seeds, run once through the coverage build.
    # shellcheck disable=SC2046
    LLVM_PROFILE_FILE="$coverage/$t.%p.profraw" "$coverage/kelvora_${t}_fuzz" \
        $(kelvora_fuzz_options "$t") -runs=0 "$long/corpus/$t" $(kelvora_fuzz_seeds "$t") \
        >"$coverage/$t.log" 2>&1 || true
    "$llvm_bin/llvm-profdata" merge -sparse "$coverage/$t".*.profraw -o "$profile"
    # shellcheck disable=SC2046
    "$llvm_bin/llvm-cov" report "$coverage/kelvora_${t}_fuzz" -instr-profile="$profile" \
        $(files_of "$t") >"$coverage/$t.report"
    lines=$(awk '/^TOTAL/ {print $8-$9 "/" $8 " (" $10 "), " $5-$6 "/" $5 " (" $7 ")"}' \
        "$coverage/$t.report")
    printf '%-9s %12s %8s %7s %7s %7s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" \
        "${ft:-?}" "$corpus" "$lines"
    if grep -qE 'ERROR: libFuzzer|ERROR: AddressSanitizer|runtime error|property broken' "${logs[@]}"; then
        echo "  $t found a fault: see $long/$t.*.log and $long/artifacts/$t/" >&2
        status=1
    fi
done
exit "$status"
