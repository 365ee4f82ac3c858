/*
 * Puts register bytes behind simulated ports, runs the chip readout and compares the converted
 * volts, degrees and fan speeds with worked values. A table row first fills registers and profile
 * on a bench, then ReadChip fetches and converts, and ChipVolt, ChipTemp and ChipFanRpm return the
 * results. Setup has to come before ReadChip, because the conversion uses the profile fields that
 * setup replaces. The tests after the table call converters directly or count port operations, to
 * pin down when hardware is touched and when the ISA mutex is held.
 */
#include "sensors/readout.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_chip_ports.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::ChipBench;

enum class What { Volt, Temp, Rpm };
// The index counts from 0 within its kind, so Rpm 0 is the fan that the register notes call fan 1.
struct Expect {
    What what;
    int index;
    double value;
};
// setup is a plain function pointer, so its lambda cannot capture anything. Readings that expect
// does not list go unchecked.
struct ReadCase {
    const char* name;
    int32_t chipId;
    int32_t method;
    void (*setup)(ChipBench&);
    std::vector<Expect> expect;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Profile for negative rails measured against a positive reference: volts = raw × scale − negRef ×
// reference. scale[5] equals 0.016 × (1 + negRef1) and scale[6] equals 0.016 × (1 + negRef2), so a
// scale and its negRef have to change together.
void Winbond(ChipProfile& p, int32_t tempCount) {
    p.tempCount = tempCount;
    p.scale[4] = 0.0608;
    p.scale[5] = 0.0822857142857143;
    p.scale[6] = 0.05028571428571429;
    p.negRef1 = 4.142857142857143;
    p.negRef2 = 2.142857142857143;
}

const std::vector<ReadCase>& Cases() {
    static const std::vector<ReadCase> cases = {
        {.name = "Lm78OverIsa",
         .chipId = 0x10,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 // Vcore is 112 × 0.016 = 1.792 V, and 0xE7 as a signed byte is 231 − 256 = −25.
                 // Fan 1 gives 1350000 / (150 × 2) = 4500; the 0x50 in register 0x47 holds
                 // exponent 1 in bits 4-5 and again in bits 6-7.
                 auto& r = b.ports.regs;
                 r[0x20] = 0x70;  // Vcore
                 r[0x25] = 0xC0;  // -12V input
                 r[0x27] = 0xE7;  // -25 degrees
                 r[0x28] = 150;
                 r[0x29] = 0;     // no pulses: stalled
                 r[0x2A] = 255;   // counter overflow: stalled
                 r[0x47] = 0x50;  // fan 1 and fan 2 divisor 2
             },
         .expect = {{What::Volt, 0, 1.792},
                    {What::Volt, 5, -12.288},
                    {What::Temp, 0, -25.0},
                    {What::Rpm, 0, 4500},
                    {What::Rpm, 1, 0},
                    {What::Rpm, 2, 0}}},
        {.name = "W83782dOverIsa",
         .chipId = 0x34,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 // The reference works out at 3.6 V for this chip: 36 × 0.0822857 − 4.142857 × 3.6
                 // = −11.952.
                 Winbond(b->profile, 3);
                 auto& r = b.ports.regs;
                 r[0x25] = 0x24;
                 r[0x26] = 0x50;
                 r[0x28] = 10;
                 // Fan 1's exponent is split over two registers: 1 from here plus 4 from 0x5D.
                 // 1350000 / (10 × 32) = 4218.75, and the fraction is dropped.
                 r[0x47] = 0x90;              // exponents 1 and 2 in bits 4-7
                 r[0x5D] = 0x20;              // bit 2 of fan 1's exponent
                 b.ports.banked[5][0] = 186;  // +5Vsb
                 b.ports.banked[5][1] = 200;  // Vbat
                 b.ports.banked[1][0] = 0x1E;
                 b.ports.banked[1][1] = 0x80;  // half degree
                 // 0xFF is −1. Only the top bit of the second byte counts as half a degree, so the
                 // seven lower bits set in 0x7F must change nothing.
                 b.ports.banked[2][0] = 0xFF;
                 b.ports.banked[2][1] = 0x7F;
             },
         .expect = {{What::Volt, 5, -11.952},  // about -11.95 V on -12V
                    {What::Volt, 6, -3.691429},
                    {What::Volt, 7, 4.99968},
                    {What::Volt, 8, 3.2},
                    {What::Temp, 1, 30.5},
                    {What::Temp, 2, -1.0},
                    {What::Rpm, 0, 4218}}},  // divisor 32: exponent 5 from 0x47 and 0x5D
        {.name = "W83781dNegativeScalesAndBanks",
         .chipId = 0x30,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 // With negative scales and no negRef written, the rail is a bare product: 216 ×
                 // −0.0556291 = −12.015894.
                 b->profile.tempCount = 3;
                 b->profile.scale[4] = 0.0608;
                 b->profile.scale[5] = -0.05562913907284768;
                 b->profile.scale[6] = -0.0240794701986755;
                 b.ports.regs[0x25] = 0xD8;
                 b.ports.regs[0x27] = 0x28;
                 b.ports.banked[1][0] = 0x1E;
                 b.ports.banked[1][1] = 0x80;
             },
         .expect = {{What::Volt, 5, -12.015894}, {What::Temp, 0, 40.0}, {What::Temp, 1, 30.5}}},
        {.name = "It8712fOverIsa",
         .chipId = 0xA1,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 Winbond(b->profile, 3);
                 // Has to follow Winbond(), which has just stored 0.0608 in this slot.
                 b->profile.scale[4] = 0.064;
                 auto& r = b.ports.regs;
                 // Distinct counts reveal a slot that reads its neighbour's register. The −12V
                 // slot shows a reference of 4.096 V: 165 × 0.0822857 − 4.142857 × 4.096 = −3.392.
                 for (int i = 0; i < 9; ++i)
                     r[0x20 + i] = static_cast<uint8_t>(0xA0 + i);
                 r[0x29] = 35;
                 r[0x2A] = 0xF6;
                 r[0x2B] = 50;
                 r[0x0D] = 100;
                 // 0x09 is 001 001 in binary: these exponents lie three bits apart, not two as in
                 // register 0x47.
                 r[0x0B] = 0x09;  // fan 1 exponent 1, fan 2 exponent 1
             },
         .expect = {{What::Volt, 0, 2.56},
                    {What::Volt, 5, -3.392},
                    {What::Volt, 6, -0.429714},
                    {What::Volt, 7, 4.48896},
                    {What::Volt, 8, 2.688},
                    {What::Temp, 1, -10.0},
                    {What::Temp, 2, 50.0},
                    {What::Rpm, 0, 6750}}},
        {.name = "W83697hfStandbyScale",
         .chipId = 0x36,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 Winbond(b->profile, 2);
                 // +5Vsb has another scale than on the W83782d: 206 × 0.0242424 = 4.993939, where
                 // 0.02688 would give 5.537.
                 b.ports.banked[5][0] = 206;
                 b.ports.banked[5][1] = 190;
             },
         .expect = {{What::Volt, 7, 4.993939}, {What::Volt, 8, 3.04}}},
        {.name = "Sis950OnlyTheMinus5RailIsOffset",
         .chipId = 0xA0,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 // Slot 5 is a bare product, while slot 6 subtracts its reference: 54 × 0.0502857
                 // − 2.142857 × 4.096 = −6.061714.
                 b->profile.tempCount = 3;
                 b->profile.scale[5] = -0.05562913907284768;
                 b->profile.scale[6] = 0.05028571428571429;
                 b->profile.negRef2 = 2.142857142857143;
                 b.ports.regs[0x25] = 0xD8;
                 b.ports.regs[0x26] = 0x36;
             },
         .expect = {{What::Volt, 5, -12.015894}, {What::Volt, 6, -6.061714}}},
        {.name = "Sis5595ReversedInputs",
         .chipId = 0x60,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 auto& r = b.ports.regs;
                 // Registers run opposite to slots: slot 1 takes 0x23 (67 × 0.016 = 1.072) and
                 // slot 4 takes 0x20 (64 × 0.064 = 4.096).
                 for (int i = 0; i < 4; ++i)
                     r[0x20 + i] = static_cast<uint8_t>(0x40 + i);
                 r[0x27] = 0xEC;  // -20
             },
         .expect = {{What::Volt, 1, 1.072},
                    {What::Volt, 2, 1.056},
                    {What::Volt, 3, 1.7472},
                    {What::Volt, 4, 4.096},
                    {What::Temp, 0, 35.518672}}},  // about 35.5 degrees
        {.name = "Sis5595bTemperatureFromInput4",
         .chipId = 0x61,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 b.ports.regs[0x24] = 0x10;
                 b.ports.regs[0x27] = 0x80;
             },
         .expect = {{What::Temp, 0, 65.394191}}},
        {.name = "Mtp008ThirdTemperatureAndFan",
         .chipId = 0x18,
         .method = 1,
         .setup =
             [](ChipBench& b) {
                 b->profile.tempCount = 3;
                 auto& r = b.ports.regs;
                 // Temperatures 1 and 2 are signed bytes from 0x24 and 0x25, so 0xFB is 251 − 256
                 // = −5. Fan 3 has divisor 8: 1350000 / (75 × 8) = 2250.
                 r[0x24] = 0x2D;
                 r[0x25] = 0xFB;
                 r[0x2A] = 75;
                 r[0x56] = 0xC0;  // fan 3 exponent 3
             },
         .expect = {{What::Temp, 1, 45.0}, {What::Temp, 2, -5.0}, {What::Rpm, 2, 2250}}},
        {.name = "Vt82c686aDirectWindow",
         .chipId = 0x70,
         .method = 3,
         .setup =
             [](ChipBench& b) {
                 // Method 3 reaches a register as the port at base plus its number, hence
                 // ports.plain below and not ports.regs.
                 b->chipAccess.base = 0xE800;
                 b->profile.fanCount = 2;
                 for (int i = 0; i < 5; ++i)
                     b->profile.scale[i] = 0.00047564687975646877;
                 auto& p = b.ports.plain;
                 // Voltages carry an offset before scaling: (25 × 128 + 133) × 0.000475647 =
                 // 1.585331.
                 p[0xE800 + 0x22] = 0x80;
                 p[0xE800 + 0x20] = 0xA8;  // 168: first segment
                 p[0xE800 + 0x21] = 0xA9;  // 169: second segment
                 p[0xE800 + 0x1F] = 0xCB;  // 203: third segment
                 p[0xE800 + 0x29] = 200;
                 p[0xE800 + 0x2A] = 0xFF;
                 p[0xE800 + 0x47] = 0x50;
             },
         .expect = {{What::Volt, 0, 1.585331},
                    {What::Temp, 0, 39.656},
                    {What::Temp, 1, 40.198},
                    {What::Temp, 2, 60.242},
                    {What::Rpm, 0, 3375},
                    {What::Rpm, 1, 0}}},
        {.name = "Pc87366Blocks",
         .chipId = 0xC0,
         .method = 4,
         .setup =
             [](ChipBench& b) {
                 auto& a = b->chipAccess;
                 a.base = 0x600;
                 a.voltBase = 0x620;
                 a.tempBase = 0x640;
                 b->profile.tempCount = 3;
                 // Slot 0 is 96 × 1.235 × 0.0186621 = 2.212580. Slot 5 gets 3.3 V added after
                 // scaling: −13.710430 + 3.3 = −10.410430.
                 b->profile.scale[0] = 1.235 * 0.018662109375;
                 b->profile.scale[5] = 1.235 * -0.0555078125;
                 b->selections.sensorTypeMem[0] = 1;  // diode: temperature block
                 // The two ports lie 9 and 11 above voltBase, and likewise above tempBase for the
                 // other window. Channel numbers are not voltage slots: channel 2 feeds slot 0,
                 // channel 6 feeds slot 5.
                 test::FakeChipPorts::Window volt{0x629, 0x62B, {}, 0};
                 volt.channel[2] = 0x60;   // slot 0
                 volt.channel[6] = 0xC8;   // slot 5
                 volt.channel[4] = 0xB0;   // slot 7
                 volt.channel[10] = 0xA0;  // slot 8
                 volt.channel[12] = 0x21;  // thermistor of temperature 2
                 volt.channel[13] = 0x22;
                 test::FakeChipPorts::Window temp{0x649, 0x64B, {}, 0};
                 temp.channel[0] = 0x30;
                 temp.channel[1] = 0x7F;  // not read: temperature 2 is a thermistor
                 b.ports.windows = {volt, temp};
                 auto& p = b.ports.plain;
                 // The clock here is 480000, not 1350000: 480000 / (60 × 4) = 2000.
                 p[0x607] = 60;
                 p[0x608] = 0x40;  // fan 1 exponent 2
                 p[0x60A] = 0;
                 p[0x60B] = 0x20;
             },
         .expect = {{What::Volt, 0, 2.212580},
                    {What::Volt, 5, -10.410430},  // -12V measured against +3.3V
                    {What::Volt, 7, 3.245117},
                    {What::Volt, 8, 3.687633},
                    {What::Temp, 0, 48.0},
                    {What::Temp, 1, 33.0},
                    {What::Temp, 2, 34.0},
                    {What::Rpm, 0, 2000},
                    {What::Rpm, 1, 0}}},
        {.name = "SmscRuntimeFansOnly",
         .chipId = 0x00,
         .method = 0,
         .setup =
             [](ChipBench& b) {
                 // Chip id and method are both 0, so the readout depends on this code and the
                 // runtime base. Both fans divide by 200 (100 × 2 and 50 × 4) and give 4915; the
                 // preload lifts the first to 4922.
                 b->chip.SuperIoCode = 0xE2;
                 b->chipAccess.sioRuntimeBase = 0x800;
                 b->profile.fanCount = 2;
                 auto& p = b.ports.plain;
                 p[0x858] = 0x90;  // fan 1 exponent 1, fan 2 exponent 2
                 p[0x859] = 100;
                 p[0x85A] = 50;
                 p[0x85B] = 7;  // preloads, added to the speed
                 p[0x85C] = 0;
             },
         .expect = {{What::Rpm, 0, 4922}, {What::Rpm, 1, 4915}}},  // the preload 7 is added
    };
    return cases;
}

class ReadChipTable : public testing::TestWithParam<ReadCase> {};

// The tolerance of 5e-6 covers expected values rounded to six decimals. Speeds are truncated
// integers and have to match exactly.
TEST_P(ReadChipTable, ConvertsRawRegisters) {
    const ReadCase& c = GetParam();
    ChipBench b(c.chipId, c.method);
    c.setup(b);
    ReadChip(*b);
    for (const Expect& e : c.expect) {
        SCOPED_TRACE(testing::Message() << "index " << e.index);
        // Volts and degrees as a meter would read them, to the sixth decimal.
        switch (e.what) {
            case What::Volt:
                EXPECT_NEAR(ChipVolt(*b, e.index), e.value, 5e-6);
                break;
            case What::Temp:
                EXPECT_NEAR(ChipTemp(*b, e.index), e.value, 5e-6);
                break;
            case What::Rpm:
                EXPECT_EQ(ChipFanRpm(*b, e.index), static_cast<int32_t>(e.value));
                break;
        }
    }
    // The low three bits of 0x4E select the bank; one left selected would redirect later reads of
    // banked addresses.
    EXPECT_EQ(b.ports.regs[0x4E] & 7, 0) << "a banked read must return to bank 0";
}

INSTANTIATE_TEST_SUITE_P(Chips, ReadChipTable, testing::ValuesIn(Cases()), test::CaseName());

// Pins both seams of a three-piece curve: raw × 0.427 − 32.08 at 168, raw × 0.582 − 58.16 from 169
// to 202, raw × 0.924 − 127.33 from 203. A seam off by one is caught: 202 on the last piece would
// give 59.318, not 59.404.
TEST(ReadChip, ViaTemperatureSegments) {
    EXPECT_DOUBLE_EQ(ViaTempFromRaw(0xA8), 39.656);
    EXPECT_DOUBLE_EQ(ViaTempFromRaw(0xA9), 40.198);
    EXPECT_NEAR(ViaTempFromRaw(202), 59.404, 1e-9);  // the last byte of the middle piece
    EXPECT_NEAR(ViaTempFromRaw(203), 60.242, 1e-9);
    EXPECT_NEAR(ViaTempFromRaw(255), 108.29, 1e-9);
}

// fanDiv holds the divisor itself, not an exponent: 1350000 / (254 × 4) = 1328.7, cut to 1328.
// Count 254 still means a turning fan, unlike 255.
TEST(ReadChip, FanRpmStalledCountsAndDivision) {
    ChipBench b(0x10);
    b->selections.fanDiv[0] = 4;
    struct {
        uint8_t count;
        int32_t clock;
        int32_t rpm;
    } const rows[] = {{250, 480000, 480},
                      {255, 480000, 0},
                      {0, 480000, 0},
                      {254, 1350000, 1328},
                      {1, 1350000, 337500}};
    for (const auto& r : rows) {
        b->raw.rawFan[0] = r.count;
        EXPECT_EQ(FanRpm(*b, 0, r.clock), r.rpm) << int(r.count);
    }
}

// The planted 1.5 has to survive: without a chip, earlier values are left as they are, not
// cleared.
TEST(ReadChip, NothingIsReadWithoutAChip) {
    ChipBench b(0x00, 0);
    b->values.volt[0] = 1.5;
    ReadChip(*b);
    EXPECT_EQ(b.ports.operations, 0);
    EXPECT_EQ(ChipVolt(*b, 0), 1.5);
}

TEST(ReadChip, IsaCycleRunsInsideTheMutexBracket) {
    ChipBench b(0x34);
    Winbond(b->profile, 3);
    auto lock = std::make_unique<test::NotingMutex>(b.ports);
    // Moving the unique_ptr passes on ownership but leaves the object where it is, so this
    // reference stays valid while the bench holds the mutex.
    test::NotingMutex& m = *lock;
    b->chipAccess.isaMutex = std::move(lock);
    ReadChip(*b);
    ASSERT_EQ(m.waitedAt.size(), 1u);
    ASSERT_EQ(m.releasedAt.size(), 1u);
    // The mutex notes the port counter, so 0 means it was taken before the first access.
    EXPECT_EQ(m.waitedAt[0], 0);
    // Divisors, the eleven values, bank 5 and the two banked temperatures.
    EXPECT_GT(m.releasedAt[0], 30);
    EXPECT_EQ(m.releasedAt[0], b.ports.operations) << "LM78-kind fans need no port access";
}

// Twelve operations are one index write plus eleven data reads, which relies on the chip advancing
// its index by itself. Separate addressing would take 22.
TEST(ReadChip, IsaReadoutUsesOneIndexWriteForElevenRegisters) {
    ChipBench b(0x10);
    ReadRawRegisters(*b);
    EXPECT_EQ(b.ports.operations, 12);
}

TEST(ReadChip, WindowChipNeverTakesTheIsaMutex) {
    ChipBench b(0x70, 3);
    b->chipAccess.base = 0xE800;
    // A mutex is installed so that the empty log shows it was left alone, not that there was none
    // to take.
    auto lock = std::make_unique<test::NotingMutex>(b.ports);
    test::NotingMutex& m = *lock;
    b->chipAccess.isaMutex = std::move(lock);
    ReadChip(*b);
    EXPECT_TRUE(m.waitedAt.empty());
}

}  // namespace
}  // namespace kelvora
