/*
 * Checks how a chip code becomes a profile. Each test builds a simulated bare board, places fake
 * registers on it, stores a chip code by hand as if detection had found it, and calls
 * ApplyChipProfile, which fills the profile and the chip's identity from the code and a few
 * registers. The tests then compare counts, voltage slots, scale factors, sub-client addresses and
 * the exact register traffic with tables of expected values. Registers, chip code and access
 * method have to be in place before the call, because the call reads them. Two tests put a fake
 * Super-I/O on the board for what the chip itself does not supply.
 */
#include "sensors/profile.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "sensors/chip_access.h"
#include "sensors/detect.h"
#include "sensors/fake_ports.h"
#include "support/fake_chip_ports.h"
#include "support/sim_system.h"

namespace kelvora {
namespace {

// A board with a name and no chip, so the only registers that answer as a chip are those a test
// places itself.
constexpr const char* kBareBoard = R"({"name": "bare"})";
// Base port of the fake chip's registers: register 0x4A is reached at port 0x404A.
constexpr uint16_t kWindow = 0x4000;
// Marks a slot the chip does not have. It is short so that the slot rows below stay readable.
constexpr int32_t N = -1;

// A chip of the given code reached through a register window, as detection left it.
struct ProfiledChip {
    // Has to be declared before the fake chip: members are initialised in declaration order, and
    // the fake takes this system's ports in its initialiser.
    test::SimSystem s{kBareBoard};
    test::FakeChipPorts chip{s.machine->ports, kWindow, test::FakeChipPorts::Kind::Window};
    ProfiledChip(int32_t code, const std::map<uint8_t, uint8_t>& regs) {
        chip.Set(regs);
        s->chip.ChipId = code;
        // Method and base belong together. The base must equal the window the fake chip was built
        // with, or the profile code would read ports where the fake does not answer.
        s->chipAccess.method = 3;
        s->chipAccess.base = kWindow;
    }
};

// One expected profile. The same code may appear several times with different register values, one
// row for each variant a configuration bit selects.
struct ProfileCase {
    int32_t code;
    // Registers set before the profile is applied. A register left out is still read if the code
    // calls for it: the second 0x50 row omits 0x3F and expects revision 0.
    std::map<uint8_t, uint8_t> regs;
    // The order has to match the array the test builds from the profile. The comparison is by
    // position, so a swapped pair would check the wrong fields.
    int32_t counts[7];  // volt temp fan fanDivisor maxDivisor sensorType has12V
    // Each entry is the channel that feeds the named voltage, or N. Code 0x40 has {1, 5, 0, N, 6,
    // N}: Vccp1 on channel 1, no -5V, and -12V on channel 6.
    int32_t slots[6];   // Vccp1, ch 1, ch 2, -5V, -12V, Vbat
    // -1 where the profile reads no revision, which differs from 0, a revision read as zero. For
    // 0x40, 0x50 and 0x58 only the low four bits of 0x3F count: 0x3A gives 0x0A. For 0x70 and 0xD0
    // the whole byte does.
    int32_t revision;
    int32_t company;
    // The code after the call. It differs from the starting code in one row: 0xD0 with revision
    // 0xD2 and company 0x41 becomes 0xD8, while revision 0xC1 with company 0x49 stays 0xD0.
    int32_t finalId;
};

TEST(ChipProfile, CountsSlotsAndIdentityPerCode) {
    // Repeated codes turn on single bits. For 0x18, register 0x57 with bit 0 clear (0xFE) gives
    // two temperatures and -12V on channel 5; with it set (0x01), a third temperature and no -12V.
    // For 0x90, bit 4 of 0x04 adds the third fan, and bit 1 decides between a third temperature
    // and Vbat on channel 1: 0x12 gives 3 and 3, 0xED gives 2 and 2 with Vbat.
    const ProfileCase cases[] = {
        {.code = 0x10,
         .regs = {},
         .counts = {7, 1, 3, 2, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x10},
        {.code = 0x11,
         .regs = {},
         .counts = {7, 1, 3, 2, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x11},
        {.code = 0x12,
         .regs = {},
         .counts = {7, 1, 3, 2, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x12},
        {.code = 0x18,
         .regs = {{0x57, 0xFE}},
         .counts = {7, 2, 3, 3, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x18},
        {.code = 0x18,
         .regs = {{0x57, 0x01}},
         .counts = {7, 3, 3, 3, 3, 0, 1},
         .slots = {0, 1, N, 6, N, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x18},
        {.code = 0x20,
         .regs = {},
         .counts = {7, 1, 2, 2, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x20},
        {.code = 0x30,
         .regs = {},
         .counts = {7, 3, 3, 3, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x30},
        {.code = 0x31,
         .regs = {},
         .counts = {7, 3, 3, 3, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x31},
        {.code = 0x32,
         .regs = {},
         .counts = {7, 3, 3, 3, 3, 0, 1},
         .slots = {0, 1, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x32},
        {.code = 0x33,
         .regs = {},
         .counts = {7, 3, 3, 3, 7, 3, 1},
         .slots = {0, 1, 7, 6, 5, 8},
         .revision = -1,
         .company = 0,
         .finalId = 0x33},
        {.code = 0x34,
         .regs = {},
         .counts = {7, 3, 3, 3, 7, 3, 1},
         .slots = {0, 1, 7, 6, 5, 8},
         .revision = -1,
         .company = 0,
         .finalId = 0x34},
        {.code = 0x35,
         .regs = {},
         .counts = {7, 2, 3, 3, 7, 2, 1},
         .slots = {0, N, N, 6, 5, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x35},
        {.code = 0x36,
         .regs = {},
         .counts = {7, 2, 2, 2, 7, 2, 1},
         .slots = {0, N, 7, 6, 5, 8},
         .revision = -1,
         .company = 0,
         .finalId = 0x36},
        {.code = 0x37,
         .regs = {},
         .counts = {4, 3, 2, 2, 7, 2, 0},
         .slots = {0, N, N, N, N, 1},
         .revision = -1,
         .company = 0,
         .finalId = 0x37},
        {.code = 0x40,
         .regs = {{0x3E, 0x23}, {0x3F, 0x15}},
         .counts = {6, 1, 2, 2, 3, 0, 1},
         .slots = {1, 5, 0, N, 6, N},
         .revision = 5,
         .company = 0x23,
         .finalId = 0x40},
        {.code = 0x50,
         .regs = {{0x16, 0xFB}, {0x3E, 0x02}, {0x3F, 0x3A}},
         .counts = {6, 2, 2, 2, 3, 0, 1},
         .slots = {1, 5, 0, N, 6, N},
         .revision = 0x0A,
         .company = 0x02,
         .finalId = 0x50},
        {.code = 0x50,
         .regs = {{0x16, 0x04}, {0x3E, 0x41}},
         .counts = {6, 3, 2, 2, 3, 0, 1},
         .slots = {1, N, N, N, N, N},
         .revision = 0,
         .company = 0x41,
         .finalId = 0x50},
        {.code = 0x58,
         .regs = {{0x3E, 0x41}, {0x3F, 0x21}},
         .counts = {6, 2, 0, 0, 3, 0, 1},
         .slots = {1, 5, 0, N, N, N},
         .revision = 1,
         .company = 0x41,
         .finalId = 0x58},
        {.code = 0x60,
         .regs = {},
         .counts = {4, 1, 2, 2, 3, 0, 1},
         .slots = {1, N, N, N, N, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x60},
        {.code = 0x61,
         .regs = {},
         .counts = {4, 1, 2, 2, 3, 0, 1},
         .slots = {1, N, N, N, N, N},
         .revision = -1,
         .company = 0,
         .finalId = 0x61},
        {.code = 0x70,
         .regs = {{0x3F, 0x12}},
         .counts = {5, 3, 2, 2, 3, 0, 1},
         .slots = {0, N, 1, N, N, N},
         .revision = 0x12,
         .company = 0,
         .finalId = 0x70},
        {.code = 0x80,
         .regs = {{0x01, 0x80}},
         .counts = {4, 1, 2, 2, 3, 0, 1},
         .slots = {1, N, N, N, N, N},
         .revision = 0x80,
         .company = 0,
         .finalId = 0x80},
        {.code = 0x88,
         .regs = {{0x03, 0x10}, {0x01, 0x20}},
         .counts = {4, 1, 2, 2, 3, 0, 1},
         .slots = {1, N, N, N, 5, N},
         .revision = 0x20,
         .company = 0,
         .finalId = 0x88},
        {.code = 0x88,
         .regs = {{0x03, 0xEF}},
         .counts = {4, 2, 2, 2, 3, 0, 1},
         .slots = {1, N, N, N, N, N},
         .revision = 0,
         .company = 0,
         .finalId = 0x88},
        {.code = 0x90,
         .regs = {{0x04, 0x12}, {0x01, 0x25}},
         .counts = {6, 3, 3, 3, 3, 0, 1},
         .slots = {0, N, N, N, 5, N},
         .revision = 0x25,
         .company = 0,
         .finalId = 0x90},
        {.code = 0x90,
         .regs = {{0x04, 0x02}},
         .counts = {6, 3, 2, 2, 3, 0, 1},
         .slots = {0, N, N, N, 5, N},
         .revision = 0,
         .company = 0,
         .finalId = 0x90},
        {.code = 0x90,
         .regs = {{0x04, 0xED}},
         .counts = {6, 2, 2, 2, 3, 0, 1},
         .slots = {0, N, N, N, 5, 1},
         .revision = 0,
         .company = 0,
         .finalId = 0x90},
        {.code = 0xA0,
         .regs = {},
         .counts = {7, 3, 3, 2, 7, 3, 1},
         .slots = {0, 1, 7, 6, 5, 8},
         .revision = -1,
         .company = 0,
         .finalId = 0xA0},
        {.code = 0xA1,
         .regs = {},
         .counts = {7, 3, 3, 2, 7, 3, 1},
         .slots = {0, 1, 7, 6, 5, 8},
         .revision = -1,
         .company = 0,
         .finalId = 0xA1},
        {.code = 0xB0,
         .regs = {},
         .counts = {4, 2, 2, 3, 3, 1, 1},
         .slots = {0, N, N, N, N, N},
         .revision = -1,
         .company = 0,
         .finalId = 0xB0},
        {.code = 0xD0,
         .regs = {{0x40, 0x80}, {0x3F, 0xD2}, {0x3E, 0x41}},
         .counts = {0, 3, 0, 0, 3, 0, 1},
         .slots = {N, N, N, N, N, N},
         .revision = 0xD2,
         .company = 0x41,
         .finalId = 0xD8},
        {.code = 0xD0,
         .regs = {{0x40, 0x7F}, {0x3F, 0xC1}, {0x3E, 0x49}},
         .counts = {0, 2, 0, 0, 3, 0, 1},
         .slots = {N, N, N, N, N, N},
         .revision = 0xC1,
         .company = 0x49,
         .finalId = 0xD0},
    };
    for (const ProfileCase& c : cases) {
        // A new system for each row, so no count, slot or changed chip code carries over from the
        // row before.
        ProfiledChip t(c.code, c.regs);
        ApplyChipProfile(*t.s);
        const ChipProfile& p = t.s->profile;
        const int32_t counts[7] = {p.voltCount,       p.tempCount,       p.fanCount,
                                   p.fanDivisorCount, p.maxDivisorIndex, p.sensorTypeCount,
                                   p.has12V};
        const int32_t slots[6] = {p.slotVccp1,  p.slotVccp2,   p.slotAlt,
                                  p.slotMinus5, p.slotMinus12, p.slotVbat};
        // The code prints in decimal, followed by the number of registers set: the two 0x88 rows
        // appear as "136 2" and "136 1".
        const auto name = std::to_string(c.code) + " " + std::to_string(c.regs.size());
        // Copied into vectors because arrays would decay to pointers in the comparison. The
        // parentheses matter: with braces the vector would hold the two pointers instead of the
        // seven values.
        EXPECT_EQ(std::vector(counts, counts + 7), std::vector(c.counts, c.counts + 7)) << name;
        EXPECT_EQ(std::vector(slots, slots + 6), std::vector(c.slots, c.slots + 6)) << name;
        EXPECT_EQ(t.s->chip.ChipRevision, c.revision) << name;
        EXPECT_EQ(t.s->chip.ChipCompanyId, c.company) << name;
        EXPECT_EQ(t.s->chip.ChipId, c.finalId) << name;
    }
}

// Pins the traffic on the chip's registers: which are read, in what order and how often, and the
// single write that starts monitoring. A stray access shows up here even when the resulting
// profile is right.
TEST(ChipProfile, ReadsRegistersInOrderThenStartsMonitoring) {
    struct Case {
        int32_t code;
        std::vector<uint8_t> reads;
        uint8_t startReg;
        uint8_t startValue;
    };
    // The start register depends on the code: 0x40 for many, 0x03 for 0x80, 0x88 and 0x90, and
    // 0x00 for 0xA0 and 0xA1. An empty read list means that the profile follows from the code
    // alone.
    const Case cases[] = {
        {0x10, {}, 0x40, 0x01},
        {0x34, {0x4A}, 0x40, 0x01},
        {0x31, {0x4A}, 0x40, 0x01},
        {0x37, {0x4B}, 0x40, 0x01},
        {0x18, {0x57}, 0x40, 0x01},
        {0x40, {0x3E, 0x3F}, 0x40, 0x01},
        {0x50, {0x16, 0x3E, 0x3F}, 0x40, 0x01},
        {0x58, {0x3E, 0x3F}, 0x40, 0x01},
        {0x70, {0x3F}, 0x40, 0x01},
        {0x80, {0x01}, 0x03, 0x40},
        // The GL520SM's start keeps bit 4 of 0x03, read again for the write.
        {0x88, {0x03, 0x01, 0x03}, 0x03, 0x40},
        {0x90, {0x04, 0x01}, 0x03, 0x40},
        {0xA0, {}, 0x00, 0x01},
        {0xA1, {}, 0x00, 0x01},
        {0xD0, {0x40, 0x3F, 0x3E}, 0x40, 0x01},
    };
    for (const Case& c : cases) {
        ProfiledChip t(c.code, {});
        test::PortLog log(t.s.machine->ports);
        // The log stands between the program and the machine's ports, so it has to be installed
        // before ApplyChipProfile for the accesses to be recorded.
        t.s->platform.ports = &log;
        ApplyChipProfile(*t.s);
        std::vector<uint8_t> reads;
        std::vector<test::PortLog::Access> writes;
        for (const auto& a : log.log) {
            // Only the 256 ports of the chip's window count. Accesses elsewhere on the machine are
            // no part of the expected lists.
            if (a.port < kWindow || a.port > kWindow + 0xFF)
                continue;
            if (a.write) {
                writes.push_back(a);
            } else {
                // Back from port to register number: 0x404A becomes 0x4A. Repeated reads are kept,
                // as 0x88 needs for its second read of 0x03.
                reads.push_back(static_cast<uint8_t>(a.port - kWindow));
            }
        }
        EXPECT_EQ(reads, c.reads) << c.code;
        // Exactly one write is accepted. The outer parentheses keep the macro from splitting its
        // arguments at the commas inside the braces.
        EXPECT_EQ(writes, (std::vector<test::PortLog::Access>{
                              {true, static_cast<uint16_t>(kWindow + c.startReg), c.startValue}}))
            << c.code;
    }
}

// One register holds both addresses: 0x48 plus its low three bits, and 0x48 plus bits 4 to 6. With
// 0x5A these are 2 and 5, giving 0x4A and 0x4D. Bits 3 and 7 do not enter, so 0x08 gives 0x48
// twice and 0xFF gives 0x4F twice. Code 0x37 keeps the byte in 0x4B, the others here in 0x4A.
TEST(ChipProfile, WinbondSubClientAddresses) {
    struct Case {
        int32_t code;
        uint8_t reg;
        uint8_t value;
        int32_t sub1, sub2;
    };
    const Case cases[] = {
        {0x34, 0x4A, 0x21, 0x49, 0x4A},
        {0x30, 0x4A, 0xFF, 0x4F, 0x4F},
        {0x37, 0x4B, 0x08, 0x48, 0x48},
        {0x37, 0x4B, 0x5A, 0x4A, 0x4D},
    };
    for (const Case& c : cases) {
        ProfiledChip t(c.code, {{c.reg, c.value}});
        ApplyChipProfile(*t.s);
        EXPECT_EQ(t.s->chipAccess.subAddr1, c.sub1) << c.code;
        EXPECT_EQ(t.s->chipAccess.subAddr2, c.sub2) << c.code;
    }
}

// The factors are compared exactly, without a tolerance. One that passed through single precision
// would differ after about seven digits and fail.
TEST(ChipProfile, ScaleFactorsAreFormedInDoublePrecision) {
    struct Case {
        int32_t code;
        double scale[7];
        double negRef1, negRef2;
    };
    // The factors of code 0x10, which other rows reuse where they agree. The larger ones are the
    // 0.016 step times a divider ratio: 0.016 * 1.68 = 0.02688 and 0.016 * 4 = 0.064.
    constexpr double d0 = 0.016, d3 = 0.02688, d4 = 0.064, d5 = -0.064, d6 = -0.02666666666666667;
    // Where an input is measured against a reference, its factor is the step times one plus
    // negRef: for 0x36, 0.016 * (1 + 4.142857) = 0.0822857, and for 0x88, 0.019 * (1 + 4) = 0.095.
    // The long decimals keep the last bit of the computed product, as in 0.09587999999999999, so
    // they must not be rounded.
    const Case cases[] = {
        {0x10, {d0, d0, d0, d3, d4, d5, d6}, 0, 0},
        {0x31, {d0, d0, d0, d3, 0.0608, d5, -0.0240794701986755}, 0, 0},
        {0x36,
         {d0, d0, d0, d3, 0.0608, 0.0822857142857143, 0.05028571428571429},
         4.142857142857143,
         2.142857142857143},
        {0x40, {0.013, 0.0141, 0.0172, 0.026, 0.0625, 0.0141, 0.09587999999999999}, 5.8, 0},
        {0x58, {0.013, 0.012, 0.0172, 0.026, 0.0625, 0.0172, -0.18133333333333335}, 5.8, 0},
        {0x88, {d0, 0.019, 0.019, 0.023, 0.07963829787234042, 0.095, d6}, 4.0, 0},
        {0xA0,
         {d0, d0, d0, d3, d4, -0.05562913907284768, 0.05028571428571429},
         0,
         2.142857142857143},
        {0xC0,
         {0.023047705078125, 0.014419589843750002, 0.023047705078125, 0.023047705078125,
          0.07209794921875001, -0.06855214843750002, d6},
         0,
         0},
    };
    for (const Case& c : cases) {
        ProfiledChip t(c.code, {});
        ApplyChipProfile(*t.s);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(t.s->profile.scale[i], c.scale[i]) << c.code << " " << i;
        EXPECT_EQ(t.s->profile.negRef1, c.negRef1) << c.code;
        EXPECT_EQ(t.s->profile.negRef2, c.negRef2) << c.code;
    }
}

// This code takes its revision from global register 0x27 of the Super-I/O, not from a register
// window, so the test uses access method 4 and places no fake chip.
TEST(ChipProfile, Pc87366RevisionFromSuperIo) {
    test::SimSystem s(kBareBoard);
    test::FakeSuperIo sio(s.machine->ports, 0x2E, false);
    sio.global[0x27] = 0x03;
    // Has to name the port the fake Super-I/O sits on, and to come before the profile is applied,
    // which reads the revision through it.
    SetSuperIoPort(*s, 0x2E);
    s->chip.ChipId = 0xC0;
    s->chipAccess.method = 4;
    ApplyChipProfile(*s);
    EXPECT_EQ(s->chip.ChipRevision, 3);
    EXPECT_EQ(s->profile.fanDivisorCount, 0);
}

// A chip without fans of its own, or no chip at all, takes its fan count from the Super-I/O's
// device ID: 0x59 and 0x52 give two fans, 0x57 one, 0x00 none. Code 0x10 keeps its own three even
// though an ID worth two is present.
TEST(ChipProfile, SmscFansWhenTheChipHasNone) {
    struct Case {
        int32_t code;
        uint8_t deviceId;
        int32_t fans;
    };
    const Case cases[] = {
        {0x00, 0x59, 2}, {0x00, 0x57, 1}, {0x00, 0x00, 0},
        {0x58, 0x52, 2}, {0xD0, 0x57, 1}, {0x10, 0x59, 3},  // a chip with fans is not probed
    };
    for (const Case& c : cases) {
        test::SimSystem s(kBareBoard);
        test::FakeSuperIo sio(s.machine->ports, 0x4E, true);
        sio.global[0x20] = c.deviceId;
        sio.SetBase(0x0A, 0x0680);
        SetSuperIoPort(*s, 0x4E);
        // Without a chip the whole set-up runs and must find nothing by itself; with one, the code
        // is stored by hand and only the profile step runs.
        if (c.code == 0) {
            SetUpChip(*s);  // no chip on the bare board
        } else {
            s->chip.ChipId = c.code;
            s->chipAccess.method = 3;
            s->chipAccess.base = kWindow;
            ApplyChipProfile(*s);
        }
        // Fans borrowed from the Super-I/O must not change the chip's identity: 0 stays 0, and
        // 0xD0 stays 0xD0 here.
        EXPECT_EQ(s->chip.ChipId, c.code);
        // The ID is widened to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(s->profile.fanCount, c.fans) << c.code << " " << int{c.deviceId};
        // Borrowed fans each bring a divisor, so both counts agree. Code 0x10 has three fans but
        // only two divisors.
        EXPECT_EQ(s->profile.fanDivisorCount, c.code == 0x10 ? 2 : c.fans);
        if (c.code == 0) {
            EXPECT_EQ(s->chipAccess.method, 0);
            EXPECT_EQ(s->profile.voltCount, 0);
            // One temperature channel remains even without a chip, while the voltage count is
            // zero.
            EXPECT_EQ(s->profile.tempCount, 1);
            EXPECT_EQ(s->chip.ChipRevision, -1);
        }
    }
}

// "+5Vsb" for the chips whose channel 2 is a +5VSB input (the W83627HF, the W83782D,
// the SiS950 and the IT8712F), "+2.5V" for every other code, the W83697HF included
// although it maps slot 7 to channel 2 too.
TEST(ChipProfile, AltVoltLabel) {
    // One system serves all rows, since only the chip code changes between them and no profile is
    // applied: the label has to follow from the code alone.
    test::SimSystem s(kBareBoard);
    const struct {
        int32_t code;
        const char* label;
    } cases[] = {
        {.code = 0x00, .label = "+2.5V"}, {.code = 0x10, .label = "+2.5V"},
        {.code = 0x11, .label = "+2.5V"}, {.code = 0x12, .label = "+2.5V"},
        {.code = 0x18, .label = "+2.5V"}, {.code = 0x20, .label = "+2.5V"},
        {.code = 0x30, .label = "+2.5V"}, {.code = 0x31, .label = "+2.5V"},
        {.code = 0x32, .label = "+2.5V"}, {.code = 0x33, .label = "+5Vsb"},
        {.code = 0x34, .label = "+5Vsb"}, {.code = 0x35, .label = "+2.5V"},
        {.code = 0x36, .label = "+2.5V"}, {.code = 0x37, .label = "+2.5V"},
        {.code = 0x40, .label = "+2.5V"}, {.code = 0x50, .label = "+2.5V"},
        {.code = 0x58, .label = "+2.5V"}, {.code = 0x60, .label = "+2.5V"},
        {.code = 0x61, .label = "+2.5V"}, {.code = 0x70, .label = "+2.5V"},
        {.code = 0x80, .label = "+2.5V"}, {.code = 0x88, .label = "+2.5V"},
        {.code = 0x90, .label = "+2.5V"}, {.code = 0xA0, .label = "+5Vsb"},
        {.code = 0xA1, .label = "+5Vsb"}, {.code = 0xB0, .label = "+2.5V"},
        {.code = 0xC0, .label = "+2.5V"}, {.code = 0xD0, .label = "+2.5V"},
        {.code = 0xD8, .label = "+2.5V"}, {.code = 0x13, .label = "+2.5V"},
    };
    // The last row, 0x13, is a code no other table here uses, and it gets the common label.
    for (const auto& c : cases) {
        s->chip.ChipId = c.code;
        // Compares the text, not the pointers, so the label may come from any string with the same
        // characters.
        EXPECT_STREQ(AltVoltLabel(*s), c.label) << c.code;
    }
}

}  // namespace
}  // namespace kelvora
