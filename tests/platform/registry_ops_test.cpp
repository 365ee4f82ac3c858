/*
 * Pins down how typed registry values turn into fixed-size fields and back, using an in-memory
 * store that counts writes. Reads report 1 or 0 and leave the field alone on failure; the
 * read-or-write helpers build on that, storing the field's current content when a read fails. The
 * last test takes the key away and expects reads to fail and writes to leave no trace.
 */
#include "platform/registry_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/memory_registry.h"

namespace kelvora {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds stored string bytes with or without the closing zero, since a registry string may lack
// it.
Bytes Text(const char* s, bool terminated) {
    Bytes b(s, s + std::strlen(s));
    if (terminated)
        b.push_back(0);
    return b;
}

// The readers take the stored bytes whatever their type, as long as they fit the field.
TEST(RegistryOps, ReadersTakeWhatFitsTheirCapacity) {
    // A string must fit together with its terminator, whether or not the zero is stored: Vccp2
    // takes 5 + 1 = 6 bytes and fits a 6-byte label, while Vccp22 needs 7 and is refused even when
    // stored without one.
    const struct {
        const char* what;
        uint32_t type;
        Bytes stored;
        size_t capacity;  // 4: DWORD reader, else the string or binary field's size
        bool string;
        int result;
        Bytes field;  // the field's bytes afterwards (the field starts as all 0xEE)
    } cases[] = {
        {"dword", kRegDword, {0xf6, 0xff, 0xff, 0xff}, 4, false, 1, {0xf6, 0xff, 0xff, 0xff}},
        {"4-byte binary as dword", kRegBinary, {1, 2, 3, 4}, 4, false, 1, {1, 2, 3, 4}},
        {"2-byte value as dword keeps the rest",
         kRegBinary,
         {1, 2},
         4,
         false,
         1,
         {1, 2, 0xee, 0xee}},
        {"5 bytes do not fit a dword",
         kRegBinary,
         {1, 2, 3, 4, 5},
         4,
         false,
         0,
         {0xee, 0xee, 0xee, 0xee}},
        {"string in 6 bytes", kRegSz, Text("Vccp2", true), 6, true, 1, Text("Vccp2", true)},
        {"6 characters do not fit 6 bytes", kRegSz, Text("+2.5V!", true), 6, true, 0,
         Bytes(6, 0xee)},
        {"unterminated 5 characters fit", kRegSz, Text("Vccp2", false), 6, true, 1,
         Text("Vccp2", true)},
        {"unterminated 6 characters do not", kRegSz, Text("Vccp22", false), 6, true, 0,
         Bytes(6, 0xee)},
        {"11 characters in 12 bytes", kRegSz, Text("Chassis fan", true), 12, true, 1,
         Bytes{'C', 'h', 'a', 's', 's', 'i', 's', ' ', 'f', 'a', 'n', 0}},
        {"12 characters do not", kRegSz, Text("Chassis fans", true), 12, true, 0, Bytes(12, 0xee)},
        {"empty value is an empty string",
         kRegSz,
         {},
         6,
         true,
         1,
         {0, 0xee, 0xee, 0xee, 0xee, 0xee}},
        {"binary value as a string",
         kRegBinary,
         Text("Aux", false),
         6,
         true,
         1,
         {'A', 'u', 'x', 0, 0xee, 0xee}},
        {"8-byte double",
         kRegBinary,
         {0, 0, 0, 0, 0, 0, 0xf0, 0x3f},
         8,
         false,
         1,
         {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {"9 bytes do not fit a double", kRegBinary, Bytes(9, 1), 8, false, 0, Bytes(8, 0xee)},
        {"unit byte", kRegBinary, {'F'}, 1, false, 1, {'F'}},
        {"dword does not fit the unit", kRegDword, {'F', 0, 0, 0}, 1, false, 0, {0xee}},
        {"string of one byte fits the unit", kRegSz, {'C'}, 1, false, 1, {'C'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MemoryRegistry r;
        r.values["V"] = {c.type, c.stored};
        // The 0xEE filler shows which bytes a reader touched: a 2-byte value read into a dword
        // gives 1, 2, 0xEE, 0xEE, and a refused value leaves the filler whole.
        Bytes field(c.capacity, 0xee);
        int result = 0;
        if (c.string) {
            result = ReadStringValue(r, "V", reinterpret_cast<char*>(field.data()), c.capacity);
        } else if (c.capacity == 4) {
            // The dword reader wants an int32_t, so the filler is copied in first and the result
            // copied back; the comparison then sees bytes the reader left alone.
            int32_t v;
            std::memcpy(&v, field.data(), 4);
            result = ReadDwordValue(r, "V", v);
            std::memcpy(field.data(), &v, 4);
        } else {
            result = ReadBinaryValue(r, "V", field.data(), c.capacity);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(field, c.field);
        // A plain read must not repair the store, even when the value does not fit.
        EXPECT_EQ(r.writes, 0);
    }
}

// The dword -10 is 0xFFFFFFF6, stored low byte first as f6 ff ff ff. A string is stored with its
// terminating zero, so the two characters here take three bytes, and the 0xB0 byte goes in
// unconverted.
TEST(RegistryOps, WritersStoreTypeAndBytes) {
    test::MemoryRegistry r;
    WriteDwordValue(r, "D", -10);
    WriteStringValue(r, "S",
                     "\xb0"
                     "C");
    const double volts = 1.65;
    WriteBinaryValue(r, "B", &volts, sizeof volts);
    EXPECT_EQ(r.values["D"].type, kRegDword);
    EXPECT_EQ(r.values["D"].data, (Bytes{0xf6, 0xff, 0xff, 0xff}));
    EXPECT_EQ(r.values["S"].type, kRegSz);
    EXPECT_EQ(r.values["S"].data, (Bytes{0xb0, 'C', 0}));
    EXPECT_EQ(r.values["B"].type, kRegBinary);
    double back = 0;
    // An assertion, not an expectation: the copy below reads eight bytes and must not run on a
    // shorter value.
    ASSERT_EQ(r.values["B"].data.size(), 8u);
    std::memcpy(&back, r.values["B"].data.data(), 8);
    EXPECT_EQ(back, volts);
}

TEST(RegistryOps, ReadOrWriteWritesTheFieldOnlyWhenUnreadable) {
    test::MemoryRegistry r;
    r.values["Kept"] = {kRegDword, {7, 0, 0, 0}};
    // Ten characters and the zero make 11 bytes, too many for the 6-byte label, so this value
    // counts as unreadable although it exists.
    r.values["Long"] = {kRegSz, Text("Vccp2-long", true)};
    int32_t kept = 1, missing = 2;
    char label[6] = "Vtt";
    char unit = 'C';
    ReadOrWriteDword(r, "Kept", kept);
    ReadOrWriteDword(r, "Missing", missing);
    ReadOrWriteString(r, "Long", label, sizeof label);
    ReadOrWriteBinary(r, "TempUnits", &unit, 1);
    EXPECT_EQ(kept, 7);
    EXPECT_EQ(missing, 2);
    EXPECT_STREQ(label, "Vtt");
    // One write each for Missing, Long and TempUnits. Kept was readable, so its field took the
    // stored 7 and nothing was written.
    EXPECT_EQ(r.writes, 3);
    EXPECT_EQ(r.values["Missing"].data, (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(r.values["Long"].data, Text("Vtt", true)) << "the oversized text is overwritten";
    EXPECT_EQ(r.values["TempUnits"].data, Bytes{'C'});
    EXPECT_EQ(r.values["TempUnits"].type, kRegBinary);
}

TEST(RegistryOps, NoKeyMeansNoWritesAndFailedReads) {
    test::MemoryRegistry r;
    // Stands for a registry whose key cannot be opened for writing. The helper's read fails, its
    // write is dropped, and the field keeps 5.
    r.writable = false;
    int32_t field = 5;
    ReadOrWriteDword(r, "A", field);
    WriteStringValue(r, "S", "x");
    EXPECT_EQ(field, 5);
    EXPECT_EQ(ReadDwordValue(r, "A", field), 0);
    EXPECT_TRUE(r.values.empty());
}

}  // namespace
}  // namespace kelvora
