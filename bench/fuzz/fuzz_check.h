#pragma once
// What every fuzz target asserts of a reader's refusal, and how it stops on a broken
// property: a message on stderr and abort(), which libFuzzer records as a crash with
// the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kelvora::fuzz {

[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool holds, const std::string& what) {
    if (!holds)
        Broken(what);
}

// A reader's refusal is one line that a terminal shows as it is: not empty, no line
// break, no other control character (a byte of the input quoted in it is escaped).
inline void CheckOneLineMessage(std::string_view message, const char* reader) {
    Check(!message.empty(), std::string(reader) + " refused the input without a message");
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        Check(
            byte >= 0x20 && byte != 0x7F,
            std::string(reader) + "'s message holds a control character: " + std::string(message));
    }
}

}  // namespace kelvora::fuzz
