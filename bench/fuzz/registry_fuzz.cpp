// libFuzzer target for the registry file's reader and writer: parse a text, set some
// values, write it, parse it again, and every value reads as set or as it was
// (tests/support/registry_round_trip.h); a document nothing was set in writes its
// text back byte for byte (an empty file, a new document, is written as its header).
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/linux/regedit_document.h"
#include "support/registry_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const auto [text, sets] = kelvora::test::DecodeRoundTripInput(bytes, size);
    const std::string fault = kelvora::test::RoundTripFault(text, sets);
    kelvora::fuzz::Check(fault.empty(), "round trip broken: " + fault);
    kelvora::linux_platform::RegeditDocument doc;
    if (!text.empty() && kelvora::linux_platform::RegeditDocument::Parse(text, doc))
        kelvora::fuzz::Check(doc.Text() == text, "an untouched document wrote another text");
    return 0;
}
