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

}  // namespace
}  // namespace kelvora
