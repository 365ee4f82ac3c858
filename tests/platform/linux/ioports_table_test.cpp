/*
 * Checks how the kernel's listing of I/O port ranges becomes a table and what can be asked of it.
 * ParseIoports turns text into entries with a depth, inclusive bounds and a name, and notes
 * whether real addresses were shown. ClaimOver then looks for an entry that overlaps a range and
 * is a driver's claim, the distinction IsReservation draws from the name alone. Lists asks by
 * name, without a range.
 */
#include "platform/linux/ioports_table.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora::linux_platform {
namespace {

// The lines as the kernel prints them, nesting and all; other lines are left out.
TEST(IoportsTable, ReadsTheNestedLines) {
    // Nine lines go in and six entries come out: the one with no range, the one ending below its
    // start and the one with no name are dropped. The last line has no newline and must still be
    // read.
    const IoportsTable t = ParseIoports(
        "0000-0cf7 : PCI Bus 0000:00\n"
        "  0700-070f : 0000:00:01.3\n"
        "    0700-0707 : piix4_smbus\n"
        "0cf8-0cff : PCI conf1\n"
        "10000-1ffff : wide\n"
        "not a range\n"
        "0300-02ff : backwards\n"
        "0400-0407 :\n"
        "0d00-ffff : PCI Bus 0000:00");
    struct Expected {
        int depth;
        uint32_t first;
        uint32_t last;
        const char* name;
    } expected[] = {
        {0, 0x0000, 0x0CF7, "PCI Bus 0000:00"}, {1, 0x0700, 0x070F, "0000:00:01.3"},
        {2, 0x0700, 0x0707, "piix4_smbus"},     {0, 0x0CF8, 0x0CFF, "PCI conf1"},
        {0, 0x10000, 0x1FFFF, "wide"},          {0, 0x0D00, 0xFFFF, "PCI Bus 0000:00"},
    };
    // Stops the test on a wrong count, since the loop indexes expected by the table's size.
    ASSERT_EQ(t.entries.size(), std::size(expected));
    for (size_t i = 0; i < t.entries.size(); ++i) {
        EXPECT_EQ(t.entries[i].depth, expected[i].depth) << i;
        EXPECT_EQ(t.entries[i].first, expected[i].first) << i;
        EXPECT_EQ(t.entries[i].last, expected[i].last) << i;
        EXPECT_EQ(t.entries[i].name, expected[i].name) << i;
    }
    EXPECT_TRUE(t.addressesShown);
}

// A reader without CAP_SYS_ADMIN gets every range as 0000-0000: the names are there,
// the addresses are not, and nothing can be placed.
TEST(IoportsTable, TellsWhenTheAddressesAreHidden) {
    // One nonzero bound is enough to count as shown, as 001f in the last row; an empty text counts
    // as not shown.
    struct Case {
        const char* text;
        bool shown;
    } cases[] = {
        {"0000-0000 : PCI Bus 0000:00\n  0000-0000 : piix4_smbus\n", false},
        {"", false},
        {"0000-0000 : PCI Bus 0000:00\n  0000-001f : dma1\n", true},
    };
    for (const Case& c : cases) {
        const IoportsTable t = ParseIoports(c.text);
        EXPECT_EQ(t.addressesShown, c.shown) << c.text;
        // Hidden addresses do not stop ClaimOver: piix4_smbus at 0000-0000 still overlaps this
        // range and is returned, so a caller has to look at addressesShown before relying on the
        // place.
        EXPECT_EQ(ClaimOver(t, 0x0000, 0xFFFF) != nullptr,
                  std::string(c.text).find("piix4_smbus") != std::string::npos)
            << c.text;
    }
}

TEST(IoportsTable, TellsReservationsFromDriversClaims) {
    // The false rows include near misses: a trailing letter or space, a single digit after the
    // colon, or lower case where PNP0800:00 has capitals is enough to make a name a driver's.
    struct Case {
        const char* name;
        bool reservation;
    } cases[] = {
        {"PCI Bus 0000:00", true}, {"PCI conf1", true},         {"0000:00:01.3", true},
        {"0000:00:1f.3", true},    {"ACPI PM1a_EVT_BLK", true}, {"ACPI GPE0_BLK", true},
        {"pnp 00:07", true},       {"PNP0800:00", true},        {"QEMU0002:00", true},
        {"dma page reg", true},    {"keyboard", true},          {"Reserved", true},
        {"piix4_smbus", false},    {"i801_smbus", false},       {"it87", false},
        {"w83781d", false},        {"rtc_cmos", false},         {"fw_cfg_io", false},
        {"0000:00:01.3x", false},  {"PCI conf1 ", false},       {"pnp", false},
        {"ab:12", false},          {"PNP0800:0", false},        {"pnp0800:00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReservation(c.name), c.reservation) << c.name;
}

// A driver's claim on any port of the range, at any depth below the reservations.
TEST(IoportsTable, FindsTheClaimOverARange) {
    const IoportsTable t = ParseIoports(
        "0000-0cf7 : PCI Bus 0000:00\n"
        "  0290-029f : pnp 00:07\n"
        "    0295-0296 : it87\n"
        "  0700-070f : 0000:00:01.3\n"
        "    0700-0707 : piix4_smbus\n"
        "0cf8-0cff : PCI conf1\n");
    // Both ends count: 0290-0294 stops one port short of it87 at 0295-0296 and 0297-029f starts
    // one past it, so neither finds a holder, though the pnp reservation covers both.
    struct Case {
        uint32_t first;
        uint32_t last;
        const char* holder;  // null: none
    } cases[] = {
        {0x0290, 0x0297, "it87"},  {0x0296, 0x0296, "it87"},        {0x0290, 0x0294, nullptr},
        {0x0297, 0x029F, nullptr}, {0x0700, 0x0707, "piix4_smbus"}, {0x0708, 0x070F, nullptr},
        {0x0CF8, 0x0CFF, nullptr}, {0x002E, 0x002F, nullptr},
    };
    for (const Case& c : cases) {
        const IoportsEntry* e = ClaimOver(t, c.first, c.last);
        ASSERT_EQ(e != nullptr, c.holder != nullptr) << std::hex << c.first;
        if (e != nullptr) {
            EXPECT_EQ(e->name, c.holder);
        }
    }
    EXPECT_TRUE(Lists(t, "it87"));
    EXPECT_FALSE(Lists(t, "w83781d"));
}

}  // namespace
}  // namespace kelvora::linux_platform
