# Shared by the benchmark scripts (sourced, not run): the mean wall time of each of a
# list of commands, by hyperfine when it is installed, else by a plain timed loop.
# Uses the caller's arrays `commands` and `names` and its `runs`, `warmup` and `work`
# (a scratch directory); sets `tool` (what measured) and `results`, a line per command:
# "name<TAB>mean seconds<TAB>standard deviation or -".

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

time_commands() {
    if command -v hyperfine >/dev/null; then
        tool="hyperfine $(hyperfine --version | awk '{ print $2 }')"
        results="$(measure_with_hyperfine)"
    else
        tool="a timed loop (hyperfine is not installed)"
        results="$(measure_with_loop)"
    fi
}
