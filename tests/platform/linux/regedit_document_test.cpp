/*
 * Checks a registry document that is edited as text: Parse takes REGEDIT4 text and keeps it byte
 * for byte, Find decodes the entry that counts for a name under a key, and Set replaces or adds
 * one entry and leaves the rest alone. Reading is tested on fixed text; written text is compared
 * with the expected bytes or parsed again, so that both directions must agree. A damaged line
 * costs only its own value, while a wrong header makes Parse itself fail.
 */
#include "platform/linux/regedit_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvora {
namespace {

using namespace linux_platform;

// The doubled backslashes here are C++ escapes: a key line holds single ones. Inside a quoted
// string value the file itself doubles them, which is why those cases below have four.
constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30";

// This is also the exact layout that Set gives an empty document, so the write test can compare
// whole texts with it.
std::string InKey(const std::string& lines) {
    return "REGEDIT4\n\n[" + std::string(kKey) + "]\n" + lines;
}

struct ParseCase {
    const char* what;
    std::string entry;
    // The expected result of Find, not of Parse; when it is false, type and data are not compared.
    bool readable;
    uint32_t type;
    std::vector<uint8_t> data;
};

TEST(RegeditDocument, ReadsEachValueFormAndRejectsDamagedOnes) {
    // A dword is written as a number but held least significant byte first: 0000002a becomes 2a 00
    // 00 00, and FFFFFFF6, which is -10, becomes f6 ff ff ff. The type in hex(...) is itself
    // hexadecimal, so hex(b) is type 11. A string's data includes its terminating zero.
    const ParseCase cases[] = {
        {"dword", "\"A\"=dword:0000002a\n", true, 4, {0x2a, 0, 0, 0}},
        {"dword upper case", "\"A\"=DWORD:FFFFFFF6\n", true, 4, {0xf6, 0xff, 0xff, 0xff}},
        {"dword short", "\"A\"=dword:1\n", true, 4, {1, 0, 0, 0}},
        {"dword too long", "\"A\"=dword:123456789\n", false, 0, {}},
        {"dword not hex", "\"A\"=dword:0000002g\n", false, 0, {}},
        {"binary", "\"A\"=hex:01,ff\n", true, 3, {1, 0xff}},
        {"binary empty", "\"A\"=hex:\n", true, 3, {}},
        {"binary bad byte", "\"A\"=hex:01,1g\n", false, 0, {}},
        {"binary empty element", "\"A\"=hex:01,,02\n", false, 0, {}},
        {"other type", "\"A\"=hex(2):25,00\n", true, 2, {0x25, 0}},
        {"other type hex number", "\"A\"=hex(b):01\n", true, 11, {1}},
        {"string", "\"A\"=\"Aux\"\n", true, 1, {'A', 'u', 'x', 0}},
        {"string escapes",
         "\"A\"=\"C:\\\\x \\\"y\\\"\"\n",
         true,
         1,
         {'C', ':', '\\', 'x', ' ', '"', 'y', '"', 0}},
        {"code page 1252 byte",
         "\"A\"=\"\xb0"
         "C\"\n",
         true,
         1,
         {0xb0, 'C', 0}},
        {"empty string", "\"A\"=\"\"\n", true, 1, {0}},
        {"unknown escape", "\"A\"=\"C:\\x\"\n", false, 0, {}},
        {"unterminated string", "\"A\"=\"Aux\n", false, 0, {}},
        {"text after string", "\"A\"=\"Aux\" x\n", false, 0, {}},
        {"no data form", "\"A\"=42\n", false, 0, {}},
        {"no equals sign", "\"A\" dword:00000001\n", false, 0, {}},
        {"spaces around equals, CR LF", "\"A\" = dword:00000001\r\n", true, 4, {1, 0, 0, 0}},
        {"continued hex list", "\"A\"=hex:01,02,\\\n  03,04\n", true, 3, {1, 2, 3, 4}},
        {"continued hex list, CR LF", "\"A\"=hex:01,\\\r\n  02\r\n", true, 3, {1, 2}},
        {"name in other case", "\"a\"=dword:00000007\n", true, 4, {7, 0, 0, 0}},
        {"later entry counts", "\"A\"=dword:1\n\"A\"=dword:2\n", true, 4, {2, 0, 0, 0}},
        {"later damaged entry counts", "\"A\"=dword:1\n\"A\"=dword:\n", false, 0, {}},
        {"value outside the key", "[HKEY_LOCAL_MACHINE\\Other]\n\"A\"=dword:1\n", false, 0, {}},
        {"value after a malformed key line",
         "[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30\n\"A\"=dword:1\n",
         false,
         0,
         {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        RegeditDocument doc;
        // Parsing succeeds for the damaged entries too, so one bad line does not make the other
        // settings unreadable.
        ASSERT_TRUE(RegeditDocument::Parse(InKey(c.entry), doc));
        EXPECT_EQ(doc.Text(), InKey(c.entry)) << "the text is kept byte for byte";
        // No case expects type 99, so a Find that succeeds without setting the type is noticed.
        uint32_t type = 99;
        std::vector<uint8_t> data;
        // The last entry of a name decides even when it is damaged: after dword:1 and then an
        // empty dword, Find fails and does not fall back to 1.
        ASSERT_EQ(doc.Find(kKey, "A", type, data), c.readable);
        if (c.readable) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(data, c.data);
        }
    }
}

// A hex list whose last line ends in a continuation backslash ends there: the line
// after it, which the program may have written, stays an entry of its own.
TEST(RegeditDocument, AContinuationWithNothingToContinueEndsTheValue) {
    const struct {
        const char* what;
        std::string text;
        std::vector<uint8_t> data;  // of "A"
    } cases[] = {
        {"at the end of the file", InKey("\"A\"=hex:01,02,\\"), {1, 2}},
        {"before a value line", InKey("\"A\"=hex:01,\\\n\"Version\"=dword:00000130\n"), {1}},
        {"before a key line",
         InKey("\"A\"=hex:01,\\\n[" + std::string(kKey) + "]\n\"Version\"=dword:00000130\n"),
         {1}},
        {"before an empty line", InKey("\"A\"=hex:01,\\\n\n\"Version\"=dword:00000130\n"), {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegeditDocument doc;
        ASSERT_TRUE(RegeditDocument::Parse(c.text, doc));
        EXPECT_EQ(doc.Text(), c.text);
        uint32_t type = 0;
        std::vector<uint8_t> data;
        ASSERT_TRUE(doc.Find(kKey, "A", type, data));
        EXPECT_EQ(data, c.data);
        // What the program writes after it is found again.
        doc.Set(kKey, "Version", 4, {0x30, 1, 0, 0});
        // This name is new in each case, so its line has to be added. In the first case the text
        // ends in a backslash without a line end, and an entry put there carelessly would be taken
        // as more of A's list.
        doc.Set(kKey, "Added", 4, {7, 0, 0, 0});
        RegeditDocument back;
        // Parsing the text afresh shows what a later reader of the file would find, not what the
        // edited object remembers.
        ASSERT_TRUE(RegeditDocument::Parse(doc.Text(), back));
        ASSERT_TRUE(back.Find(kKey, "Version", type, data)) << doc.Text();
        EXPECT_EQ(data, (std::vector<uint8_t>{0x30, 1, 0, 0}));
        ASSERT_TRUE(back.Find(kKey, "Added", type, data)) << doc.Text();
        ASSERT_TRUE(back.Find(kKey, "A", type, data));
        EXPECT_EQ(data, c.data);
    }
}

TEST(RegeditDocument, AByteOrderMarkBeforeTheHeaderIsReadAndKept) {
    const std::string text = "\xEF\xBB\xBF" + InKey("\"A\"=dword:00000005\r\n");
    RegeditDocument doc;
    ASSERT_TRUE(RegeditDocument::Parse(text, doc));
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(doc.Find(kKey, "A", type, data));
    EXPECT_EQ(data, (std::vector<uint8_t>{5, 0, 0, 0}));
    EXPECT_EQ(doc.Text(), text);
    // The mark does not excuse a wrong header. R is no hex digit, so the escape ends before it;
    // the b0 byte before a C in the table above needs a split literal for that reason.
    EXPECT_FALSE(RegeditDocument::Parse("\xEF\xBB\xBFREGEDIT5\n", doc));
}

// Setting what a value already holds changes no byte, however the person wrote it.
TEST(RegeditDocument, SettingTheSameValueKeepsTheText) {
    // Both entries already hold what is set below: 130 is read as hex 0x130, bytes 30 01 00 00,
    // the name matches in any case, and 46 is the letter F.
    const std::string text = InKey("\"version\" = DWORD:130\n\"T\"=hex:46\n");
    RegeditDocument doc;
    ASSERT_TRUE(RegeditDocument::Parse(text, doc));
    doc.Set(kKey, "Version", 4, {0x30, 1, 0, 0});
    doc.Set(kKey, "T", 3, {'F'});
    EXPECT_EQ(doc.Text(), text);
    doc.Set(kKey, "T", 4, {'F', 0, 0, 0});  // same bytes, another type: rewritten
    EXPECT_NE(doc.Text(), text);
}

TEST(RegeditDocument, OnlyARegedit4FileIsARegistryFile) {
    RegeditDocument doc;
    // Empty text is accepted without a header; any other text here must begin with REGEDIT4.
    EXPECT_TRUE(RegeditDocument::Parse("", doc));
    EXPECT_TRUE(RegeditDocument::Parse("REGEDIT4\r\n", doc));
    EXPECT_FALSE(RegeditDocument::Parse("Windows Registry Editor Version 5.00\n", doc));
    EXPECT_FALSE(RegeditDocument::Parse("root:x:0:0:root:/root:/bin/bash\n", doc));
}

TEST(RegeditDocument, WrittenValuesReadBackTheSame) {
    // At three characters a byte, 100 bytes cannot fit on one line, so this list has to be
    // continued. Multiples of 7 modulo 256 do not repeat within 100 steps, so a lost or swapped
    // byte shows.
    std::vector<uint8_t> longBinary(100);
    for (size_t i = 0; i < longBinary.size(); ++i)
        longBinary[i] = static_cast<uint8_t>(i * 7);
    // The readable forms are used only where they lose nothing. A string without its final zero or
    // with a line break inside, and a dword that is not four bytes long, are written as hex with
    // the type number instead. An empty name is written as @.
    const struct {
        const char* what;
        std::string name;
        uint32_t type;
        std::vector<uint8_t> data;
        std::string written;  // the entry's first line, or empty when not checked
    } cases[] = {
        {"dword", "Version", 4, {0x30, 1, 0, 0}, "\"Version\"=dword:00000130"},
        {"negative dword",
         "TempOffset2",
         4,
         {0xf6, 0xff, 0xff, 0xff},
         "\"TempOffset2\"=dword:fffffff6"},
        {"double",
         "VoltNominal0",
         3,
         {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xfa, 0x3f},
         "\"VoltNominal0\"=hex:66,66,66,66,66,66,fa,3f"},
        {"one byte", "TempUnits", 3, {'F'}, "\"TempUnits\"=hex:46"},
        {"string with escapes",
         "WarningExecPath",
         1,
         {'C', ':', '\\', 'a', ' ', '"', 'b', '"', 0xb0, 0},
         "\"WarningExecPath\"=\"C:\\\\a \\\"b\\\"\xb0\""},
        {"string without terminator", "S", 1, {'A', 'b'}, "\"S\"=hex(1):41,62"},
        {"string with line break", "S", 1, {'A', '\n', 0}, "\"S\"=hex(1):41,0a,00"},
        {"dword of three bytes", "D", 4, {1, 2, 3}, "\"D\"=hex(4):01,02,03"},
        {"default value", "", 4, {1, 0, 0, 0}, "@=dword:00000001"},
        {"long binary", "Long", 3, longBinary, ""},
        {"quote in name", "a\"b", 3, {}, "\"a\\\"b\"=hex:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegeditDocument doc;
        // The document starts empty, so this one call also has to produce the header and the key
        // line.
        doc.Set(kKey, c.name, c.type, c.data);
        const std::string text = doc.Text();
        if (!c.written.empty()) {
            EXPECT_EQ(text, InKey(c.written + "\n"));
        }
        // The length is measured without the line end.
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            EXPECT_LE(nl - start, 80u) << "lines stay within 80 columns";
        RegeditDocument back;
        ASSERT_TRUE(RegeditDocument::Parse(text, back));
        uint32_t type = 0;
        std::vector<uint8_t> data;
        ASSERT_TRUE(back.Find(kKey, c.name, type, data));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.data);
    }
}

TEST(RegeditDocument, ASetChangesOnlyTheValuesOwnEntry) {
    // The text gathers what an edit could disturb: the same name under another key, a key line in
    // lower case, a meaningless line, a damaged dword, a continued list, comments, CR LF line ends
    // and a last line without one.
    const std::string before =
        "REGEDIT4\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
        "\"TempUnits\"=hex:43\r\n"
        "\r\n"
        "[hkey_local_machine\\software\\orvantis\\kelvora\\1.30]\r\n"
        "\"TempUnits\"=hex:43\r\n"
        "this line means nothing\r\n"
        "\"FanDivisor0\"=dword:zz\r\n"
        "\"Long\"=hex:01,02,\\\r\n"
        "  03\r\n"
        "; last comment\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Elsewhere]\r\n"
        "\"X\"=\"y\"";  // no line end at the end of the file
    RegeditDocument doc;
    ASSERT_TRUE(RegeditDocument::Parse(before, doc));

    doc.Set(kKey, "TempUnits", 3, {'F'});
    std::string expected = before;
    // The search starts at the lower-case key line, since the first TempUnits belongs to the other
    // key. The replaced entry is 18 characters long: 11 for the quoted name, 1 for the equals sign
    // and 6 for hex:43.
    expected.replace(expected.find("\"TempUnits\"=hex:43", expected.find("orvantis")), 18,
                     "\"TempUnits\"=hex:46");
    EXPECT_EQ(doc.Text(), expected) << "replaced in place, the other key's value untouched";

    // A damaged entry is kept; the new one goes after the key's last entry and counts.
    doc.Set(kKey, "FanDivisor0", 4, {2, 0, 0, 0});
    // The last entry is the continued list, so the new line goes after its second line, ahead of
    // the comment and the empty line that close the section.
    expected.insert(expected.find("; last comment"), "\"FanDivisor0\"=dword:00000002\r\n");
    EXPECT_EQ(doc.Text(), expected);
    uint32_t type = 0;
    std::vector<uint8_t> data;
    // The damaged line still stands earlier in the key; the new one wins because it comes later.
    ASSERT_TRUE(doc.Find(kKey, "FanDivisor0", type, data));
    EXPECT_EQ(data, (std::vector<uint8_t>{2, 0, 0, 0}));

    // A value in a key the file lacks: the key is added at the end, with the file's line ends.
    doc.Set("HKEY_LOCAL_MACHINE\\New", "V", 4, {1, 0, 0, 0});
    // The first CR LF ends the line that had no end, and the second makes the empty line before
    // the new key.
    expected += "\r\n\r\n[HKEY_LOCAL_MACHINE\\New]\r\n\"V\"=dword:00000001\r\n";
    EXPECT_EQ(doc.Text(), expected);
}

}  // namespace
}  // namespace kelvora
