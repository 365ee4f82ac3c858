// libFuzzer target for the registry file's reader and writer: any text and any values
// set in it must keep the round-trip property (tests/support/registry_round_trip.h).
// Built with clang only: `cmake --build --preset default --target kelvora_registry_fuzz`,
// then `build/default/kelvora_registry_fuzz -max_len=4096 NEW_DIR bench/fuzz/registry_corpus`.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/registry_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const auto [text, sets] = kelvora::test::DecodeRoundTripInput(bytes, size);
    const std::string fault = kelvora::test::RoundTripFault(text, sets);
    if (!fault.empty()) {
        std::fprintf(stderr, "round trip broken: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
