/*
 * Checks the conversions between code page 1252 and UTF-8 against tables of literal bytes, then
 * joins both directions in a round trip over the byte values 1 to 255. File names are tested twice
 * over: whether their bytes are UTF-8, and what text is shown for them, which falls back to the
 * code page when they are not. The last test cuts one string at growing byte limits and expects
 * whole characters.
 */
#include "text/text_utf8.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

TEST(Cp1252ToUtf8, ConvertsEveryRangeOfTheCodePage) {
    // A hex escape takes in as many hex digits as follow it, so "\xB0" stands in a literal of its
    // own: joined to the C it would read as \xB0C.
    struct Case {
        std::string cp1252;
        std::string utf8;
    } cases[] = {
        {"Family 6 Model 8 Stepping 3, 1.65V", "Family 6 Model 8 Stepping 3, 1.65V"},
        {"Pentium II .28\xB5", "Pentium II .28\u00B5"},  // micro sign
        {"45\xB0"
         "C",
         "45\u00B0C"},                           // degree sign
        {"\x80", "\u20AC"},                      // euro sign
        {"\x99\x9F\x8A", "\u2122\u0178\u0160"},  // trade mark, Y and S with marks
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // undefined bytes kept
        {"\xA0\xFF", "\u00A0\u00FF"},                                // Latin-1 range
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
}

TEST(Utf8ToCp1252, TakesWhatTheCodePageHasAndMarksTheRest) {
    struct Case {
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"/usr/bin/alarm", "/usr/bin/alarm"},
        {"45\u00B0C \u00B5s",
         "45\xB0"
         "C \xB5s"},                                       // degree and micro signs
        {"\u20AC\u2122\u0178\u0160", "\x80\x99\x9F\x8A"},  // the 0x80-0x9F range
        {"\u00E9t\u00E9", "\xE9t\xE9"},                    // Latin-1 range
        {"/home/\u0142\u00F3d\u017A/a",
         "/home/?\xF3"
         "d?/a"},                      // Polish letters outside it
        {"\u4E2D \U0001F600", "? ?"},  // three and four bytes
        {"a\xC3", "a?"},               // cut off sequence
        {"\xFF"
         "b\xC3(",
         "?b?("},  // stray byte, bad continuation
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(Utf8ToCp1252, EveryByteComesBackFromItsUtf8) {
    std::string all;
    // The counter is an int because one byte could never reach 256, and the loop would not end.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    // This holds for the undefined bytes as well because 0x81 becomes U+0081 and is taken back as
    // 0x81; a '?' in either direction would break it.
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(FileNameToUtf8, KeepsUtf8AndReadsOtherBytesAsTheCodePage) {
    struct Case {
        std::string bytes;
        bool utf8;
        std::string shown;
    } cases[] = {
        {"/usr/local/bin/alarm", true, "/usr/local/bin/alarm"},
        {"/home/\u0432\u0430\u0441\u044F/\u0442\u0440\u0435\u0432\u043E\u0433\u0430.sh", true,
         "/home/\u0432\u0430\u0441\u044F/\u0442\u0440\u0435\u0432\u043E\u0433\u0430.sh"},
        {"/opt/\U0001F525/run", true, "/opt/\U0001F525/run"},   // four bytes
        {"/opt/m\xFCller/run", false, "/opt/m\u00FCller/run"},  // code page 1252
        {"/opt/\xC3", false, "/opt/\u00C3"},                    // a sequence cut short
        {"/opt/\x80x", false, "/opt/\u20ACx"},                  // a lone continuation
        {"", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(FileNameToUtf8(c.bytes), c.shown) << c.bytes;
    }
}

TEST(Utf8PrefixLength, NeverCutsACharacter) {
    const std::string text = "ab\u0442\U0001F525";  // 2 + 2 + 4 bytes
    // Limit 3 falls inside the two-byte letter and gives 2, limits 5 to 7 fall inside the
    // four-byte character and give 4, and limit 9, past the end, gives the whole length 8.
    const size_t expected[] = {0, 1, 2, 2, 4, 4, 4, 4, 8, 8};
    for (size_t limit = 0; limit < std::size(expected); ++limit)
        EXPECT_EQ(Utf8PrefixLength(text, limit), expected[limit]) << limit;
}

}  // namespace
}  // namespace kelvora
