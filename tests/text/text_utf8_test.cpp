#include "text/text_utf8.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

TEST(Cp1252ToUtf8, ConvertsEveryRangeOfTheCodePage) {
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
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

}  // namespace
}  // namespace kelvora
