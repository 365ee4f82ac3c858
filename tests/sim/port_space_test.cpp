/*
 * Checks how port accesses find their device and how the sparse table behaves. Marked devices are
 * claimed over port ranges; a read's value then shows which device answered, and a write is traced
 * through the port and value that device recorded. The index test works on plain pointers without
 * any device.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "sim/port_space.h"
#include "sim/sparse_index.h"

namespace kelvora {
namespace {

// Answers every port with a byte of its own and records the last write.
struct MarkedDevice : sim::PortDevice {
    explicit MarkedDevice(uint8_t m) : mark(m) {}
    uint8_t In8(uint16_t) override { return mark; }
    void Out8(uint16_t port, uint8_t value) override {
        lastPort = port;
        lastValue = value;
    }
    uint8_t mark;
    // -1 lies outside the 16-bit port range, so a device that was never written can be told from
    // one written at port 0.
    int lastPort = -1;
    int lastValue = -1;
};

TEST(PortSpace, UnclaimedPortsReadAllOnesEverywhere) {
    sim::PortSpace ports;
    for (uint32_t port : {0x0000u, 0x0080u, 0x0CF8u, 0x5000u, 0xFFFFu}) {
        EXPECT_EQ(ports.In8(static_cast<uint16_t>(port)), 0xFF) << port;
        EXPECT_EQ(ports.In32(static_cast<uint16_t>(port)), 0xFFFFFFFFu) << port;
        EXPECT_EQ(ports.DeviceAt(static_cast<uint16_t>(port)), nullptr) << port;
    }
}

TEST(PortSpace, ClaimsReachTheirDevicesAndALaterClaimReplacesTheOverlap) {
    sim::PortSpace ports;
    MarkedDevice chip(0x11), smbus(0x22), late(0x33), top(0x44);
    ports.Claim(0x0290, 0x0297, &chip);
    ports.Claim(0x50F0, 0x510F, &smbus);  // across a 256-port boundary
    // Ports 0x0296 and 0x0297 are already held by chip, so this claim takes them over and adds
    // 0x0298, while 0x0290 to 0x0295 stay with chip.
    ports.Claim(0x0296, 0x0298, &late);
    ports.Claim(0xFFFE, 0xFFFF, &top);
    EXPECT_EQ(ports.In8(0x0290), 0x11);
    EXPECT_EQ(ports.In8(0x0295), 0x11);
    EXPECT_EQ(ports.In8(0x0296), 0x33);
    EXPECT_EQ(ports.In8(0x0298), 0x33);
    EXPECT_EQ(ports.In8(0x0299), 0xFF);
    EXPECT_EQ(ports.In8(0x50F0), 0x22);
    EXPECT_EQ(ports.In8(0x510F), 0x22);
    EXPECT_EQ(ports.In8(0x5110), 0xFF);
    EXPECT_EQ(ports.In8(0xFFFF), 0x44);
    ports.Out8(0x5100, 0x5A);
    EXPECT_EQ(smbus.lastPort, 0x5100);
    EXPECT_EQ(smbus.lastValue, 0x5A);
    EXPECT_EQ(chip.lastPort, -1);
}

TEST(SparseIndex, HoldsOnlyThePagesThatHaveEntries) {
    sim::SparseIndex<int> index;
    int a = 1, b = 2;
    EXPECT_EQ(index.PagesInUse(), 0);
    index.Set(0x0000, nullptr);  // clearing an empty page allocates nothing
    EXPECT_EQ(index.PagesInUse(), 0);
    index.Set(0x0290, &a);
    index.Set(0x02FF, &b);
    index.Set(0xFF00, &b);
    // A page covers 256 entries: 0x0290 and 0x02FF share one and 0xFF00 needs another, so three
    // entries use two pages.
    EXPECT_EQ(index.PagesInUse(), 2);
    EXPECT_EQ(index.Get(0x0290), &a);
    EXPECT_EQ(index.Get(0x02FF), &b);
    EXPECT_EQ(index.Get(0xFF00), &b);
    EXPECT_EQ(index.Get(0x0291), nullptr);
    EXPECT_EQ(index.Get(0x0390), nullptr);
    index.Set(0x0290, nullptr);
    EXPECT_EQ(index.Get(0x0290), nullptr);
}

}  // namespace
}  // namespace kelvora
