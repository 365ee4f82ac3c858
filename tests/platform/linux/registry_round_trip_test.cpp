// The round-trip property of the registry document over texts built from the forms
// a hand-edited file can hold: every value set is found, every other value kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/registry_round_trip.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using test::RegistrySet;
using test::RoundTripFault;

// A fixed pseudo-random sequence (xorshift), so every run checks the same cases.
class Sequence {
  public:
    explicit Sequence(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Below(uint32_t n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ % n);
    }
    template <size_t N>
    const char* Pick(const char* const (&options)[N]) {
        return options[Below(N)];
    }

  private:
    uint64_t state_;
};

// Lines of every kind, the awkward ones included: continuations with and without a
// following line, damaged entries, keys in another case, other keys, comments.
const char* const kLines[] = {
    "\"Version\"=dword:00000130",
    "\"version\" = DWORD:130",
    "\"VoltNominal0\"=hex:66,66,66,66,66,66,fa,3f",
    "\"Long\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\",
    "  18,19,1a",
    "\"Cut\"=hex:01,02,\\",
    "\"CutBare\"=hex:\\",
    "\"TempUnits\"=hex:43",
    "\"VoltLabel1\"=\"Vccp2\"",
    "\"Path\"=\"C:\\\\x \\\"y\\\"\"",
    "\"Other\"=hex(2):25,00",
    "\"FanDivisor0\"=dword:zz",
    "\"Broken\"=\"unterminated",
    "@=dword:00000001",
    "this line is not an entry",
    "; a comment",
    "",
    "[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]",
    "[hkey_local_machine\\software\\orvantis\\kelvora\\1.30]",
    "[HKEY_LOCAL_MACHINE\\Software\\Other Program]",
    "[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30",
};

const char* const kNames[] = {"Version",     "VERSION", "Cut", "Long",    "TempUnits", "New",
                              "FanDivisor0", "Broken",  "",    "a\"b\\c", "Path",      "Other"};

std::string Document(Sequence& seq) {
    const bool crlf = seq.Below(4) == 0;
    const char* eol = crlf ? "\r\n" : "\n";
    std::string text = seq.Below(8) == 0 ? "\xEF\xBB\xBFREGEDIT4" : "REGEDIT4";
    const uint32_t lines = seq.Below(14);
    for (uint32_t i = 0; i < lines; ++i) {
        text += eol;
        text += seq.Pick(kLines);
    }
    if (seq.Below(2) == 0)
        text += eol;  // else the file ends without a line end
    return text;
}

std::vector<RegistrySet> Sets(Sequence& seq) {
    std::vector<RegistrySet> sets(seq.Below(5));
    for (RegistrySet& s : sets) {
        s.name = seq.Pick(kNames);
        static constexpr uint32_t kTypes[] = {1, 3, 4, 7};
        s.type = kTypes[seq.Below(4)];
        const uint32_t length = s.type == 4 && seq.Below(2) == 0 ? 4 : seq.Below(120);
        for (uint32_t i = 0; i < length; ++i)
            s.data.push_back(static_cast<uint8_t>(seq.Below(256)));
        if (s.type == 1 && seq.Below(2) == 0) {
            for (uint8_t& b : s.data)
                b = static_cast<uint8_t>(' ' + b % 90);
            s.data.push_back(0);  // a terminated string, written quoted
        }
    }
    return sets;
}

TEST(RegistryRoundTrip, HoldsForGeneratedFilesAndValues) {
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        Sequence seq(seed);
        const std::string text = Document(seq);
        const std::vector<RegistrySet> sets = Sets(seq);
        const std::string fault = RoundTripFault(text, sets);
        ASSERT_EQ(fault, "") << "seed " << seed << "\n" << text;
    }
}

// The forms the property was broken by: a hex list that ends in a continuation
// backslash at the end of the file or before the line the program adds, and a damaged
// one whose backslash a blank line takes in (nothing may come between them).
TEST(RegistryRoundTrip, HoldsWhereAContinuationEndsTheKey) {
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"at the end of the file", "REGEDIT4\n\n" + key + "\"Data\"=hex:01,02,\\"},
        {"before another key",
         "REGEDIT4\n\n" + key + "\"Data\"=hex:01,\\\n\n[HKEY_X]\n\"A\"=\"b\"\n"},
        {"a damaged list before a blank line", "REGEDIT4\n\n" + key + "\"X\"=hex:0,\\1,\\\n \n"},
        {"a damaged list at the end of the file", "REGEDIT4\n\n" + key + "\"X\"=hex:zz,\\"},
        {"the kept fixture", test::Fixture("registry/kept.reg")},
        {"the damaged fixture", test::Fixture("registry/damaged.reg")},
    };
    const std::vector<RegistrySet> sets = {{"Version", 4, {0x30, 1, 0, 0}},
                                           {"TempUnits", 3, {'F'}},
                                           {"VoltLabel2", 1, {'+', '5', 'V', 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RoundTripFault(c.text, sets), "");
    }
}

}  // namespace
}  // namespace kelvora
