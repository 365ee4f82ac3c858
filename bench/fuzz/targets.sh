# The fuzz targets and how each is run, shared by the CTest runs (brief_run.sh) and
# the long runs (long_run.sh). For each target: its seed directories (relative to the
# source tree) and its libFuzzer options. -malloc_limit_mb makes one allocation larger
# than a whole input file could justify a failure; -timeout one slow input. A target
# with bench/fuzz/TARGET.dict is given it as its dictionary (the words its reader
# knows: option names, JSON keys), which a mutation would rarely spell by chance.
KELVORA_FUZZ_TARGETS="registry board actions options"
# kelvora_fuzz_dict TARGET SOURCE_DIR: the -dict option, or nothing.
kelvora_fuzz_dict() {
    [ -f "$2/bench/fuzz/$1.dict" ] && echo "-dict=$2/bench/fuzz/$1.dict"
    return 0
}
kelvora_fuzz_seeds() {
    case "$1" in
        registry) echo "bench/fuzz/registry_corpus" ;;
        board) echo "bench/fuzz/board_corpus tests/boards boards" ;;
        actions) echo "bench/fuzz/actions_corpus" ;;
        options) echo "bench/fuzz/options_corpus" ;;
    esac
}
kelvora_fuzz_options() {
    local common="-timeout=10 -rss_limit_mb=1536 -malloc_limit_mb=256 -print_final_stats=1"
    case "$1" in
        board) echo "$common -max_len=8192" ;;
        options) echo "$common -max_len=1024" ;;
        registry) echo "$common -max_len=2048" ;;
        *) echo "$common -max_len=4096" ;;
    esac
}
# Which targets get a second process first in a long run, when there is room for one.
KELVORA_FUZZ_SLOWEST_FIRST="board registry actions options"
