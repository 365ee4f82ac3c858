#include "text/escape_controls.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora {
namespace {

// Control characters become C escapes; everything else, UTF-8 included, is kept.
TEST(EscapeControls, WritesControlCharactersAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("\0x", 2), "\\x00x"},
        {"\x1b[2J", "\\x1b[2J"},
        {"\x7f\x1f", "\\x7f\\x1f"},
        {"V\xC3\xA9 \xCE\xA9 \x80", "V\xC3\xA9 \xCE\xA9 \x80"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeControls(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace kelvora
