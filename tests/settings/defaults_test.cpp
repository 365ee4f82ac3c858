/*
 * Checks the settings that ComputeDefaults derives from the hardware it finds. Most tests build a
 * ChipBench for one chip id, then fill in its profile, add-on masks and raw register bytes.
 * ComputeDefaults reads those and leaves its result in the bench's settings, which the test
 * compares. The inputs must be in place before the call, and each case gets a new bench so that no
 * register or setting carries over. The last test uses a channel source on a simulated system
 * instead of chip registers.
 */
#include "settings/defaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sim/sim_platform.h"
#include "support/fake_channel_source.h"
#include "support/fake_chip_ports.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::ChipBench;

// One arrangement of temperature sensors and the slots they must end up in. The expected source
// codes are 0x10 plus the index for the chip's own temperatures, 0x20 plus the bit number for an
// LM75 and 0x40 plus the bit number for a MAX1617. A slot without a sensor holds 0.
struct PlacementCase {
    const char* name;
    // With 1, up to two add-on sensors take the slots after the chip's own; with 2, no add-on is
    // placed.
    int32_t tempCount;
    uint8_t chipTemp;  // raw byte of every chip temperature
    // Bit n stands for the LM75 at address 0x48 + n, so 0x02 is the one at 0x49 and gets code
    // 0x21.
    int32_t lm75Mask;
    // Bit n gives code 0x40 + n: 0x0A has bits 1 and 3 set and gives 0x41 and 0x43. The LM75s are
    // placed first, so these get what is left.
    int32_t max1617Mask;
    int32_t tempSensor[4];
    int32_t shown[4];  // CheckTemp = TempStatusIcon = TempToolTip
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// A one-temperature LM78-kind chip (or more, through the profile) with two fans turning.
class Defaults : public testing::TestWithParam<PlacementCase> {};

// The fan inputs are the same in every case, so the fan checks at the end also show that placing
// sensors does not disturb the fans.
TEST_P(Defaults, PlacesChipAndAddOnTemperatures) {
    const PlacementCase& c = GetParam();
    ChipBench b(0x10);
    b->profile.tempCount = c.tempCount;
    b->addOns.Lm75Mask = c.lm75Mask;
    b->addOns.Max1617Mask = c.max1617Mask;
    // The byte is taken as two's complement: 0xF6 is -10 degrees, which keeps the temperature from
    // being shown just as 0 does.
    b.ports.regs[0x27] = c.chipTemp;
    // A fan register counts clock pulses per turn, so a lower byte means a faster fan: at divisor
    // 2, 1350000 / (100 x 2) is 6750 RPM.
    b.ports.regs[0x28] = 100;
    b.ports.regs[0x29] = 150;
    // 255 is the counter's full scale, which a stopped or too slow fan leaves, so fan 2 must come
    // out unchecked.
    b.ports.regs[0x2A] = 255;
    ComputeDefaults(*b);
    const Settings& st = b->settings;
    for (int k = 0; k < 4; ++k) {
        // The source is recorded even if its reading is refused: with 0xF6, slot 0 keeps 0x10
        // while its three display flags are 0.
        EXPECT_EQ(st.TempSensor[k], c.tempSensor[k]) << k;
        EXPECT_EQ(st.CheckTemp[k], c.shown[k]) << k;
        EXPECT_EQ(st.TempStatusIcon[k], c.shown[k]) << k;
        EXPECT_EQ(st.TempToolTip[k], c.shown[k]) << k;
    }
    EXPECT_EQ(st.CheckFan[0], 1);
    EXPECT_EQ(st.CheckFan[1], 1);
    EXPECT_EQ(st.CheckFan[2], 0);
    // Fans 0 and 1 are both checked, but of the two just fan 1 goes into the tool tip.
    EXPECT_EQ(st.FanToolTip[0], 0);
    EXPECT_EQ(st.FanToolTip[1], 1);
    EXPECT_EQ(st.FanToolTip[2], 0);
    // Presence does not depend on a usable speed: fan 2 is present and unchecked at the same time.
    EXPECT_TRUE(st.fanPresent[2]);
}

// In TwoLm75sFillBothSlots, mask 0x81 gives 0x20 and 0x27, which fill slots 1 and 2, so the
// MAX1617 finds no room. Slot 3 stays 0 in every case.
INSTANTIATE_TEST_SUITE_P(
    Sensors, Defaults,
    testing::Values(PlacementCase{.name = "Lm75At0x49",
                                  .tempCount = 1,
                                  .chipTemp = 35,
                                  .lm75Mask = 0x02,
                                  .max1617Mask = 0,
                                  .tempSensor = {0x10, 0x21, 0, 0},
                                  .shown = {1, 1, 0, 0}},
                    PlacementCase{.name = "Max1617AtFirstAddress",
                                  .tempCount = 1,
                                  .chipTemp = 35,
                                  .lm75Mask = 0,
                                  .max1617Mask = 0x01,
                                  .tempSensor = {0x10, 0x40, 0, 0},
                                  .shown = {1, 1, 0, 0}},
                    PlacementCase{.name = "Lm75ThenMax1617",
                                  .tempCount = 1,
                                  .chipTemp = 35,
                                  .lm75Mask = 0x10,
                                  .max1617Mask = 0x04,
                                  .tempSensor = {0x10, 0x24, 0x42, 0},
                                  .shown = {1, 1, 1, 0}},
                    PlacementCase{.name = "TwoLm75sFillBothSlots",
                                  .tempCount = 1,
                                  .chipTemp = 35,
                                  .lm75Mask = 0x81,
                                  .max1617Mask = 0x01,
                                  .tempSensor = {0x10, 0x20, 0x27, 0},
                                  .shown = {1, 1, 1, 0}},
                    PlacementCase{.name = "TwoMax1617sFillBothSlots",
                                  .tempCount = 1,
                                  .chipTemp = 35,
                                  .lm75Mask = 0,
                                  .max1617Mask = 0x0A,
                                  .tempSensor = {0x10, 0x41, 0x43, 0},
                                  .shown = {1, 1, 1, 0}},
                    // The second chip temperature reads 0 here (never filled), so it is not shown.
                    PlacementCase{.name = "TwoChipTemperaturesTakeNoAddOn",
                                  .tempCount = 2,
                                  .chipTemp = 35,
                                  .lm75Mask = 0x03,
                                  .max1617Mask = 0x01,
                                  .tempSensor = {0x10, 0x11, 0, 0},
                                  .shown = {1, 0, 0, 0}},
                    PlacementCase{.name = "ChipAtZeroDegreesIsNotShown",
                                  .tempCount = 1,
                                  .chipTemp = 0x00,
                                  .lm75Mask = 0,
                                  .max1617Mask = 0,
                                  .tempSensor = {0x10, 0, 0, 0},
                                  .shown = {0, 0, 0, 0}},
                    PlacementCase{.name = "ChipBelowZeroIsNotShown",
                                  .tempCount = 1,
                                  .chipTemp = 0xF6,
                                  .lm75Mask = 0x01,
                                  .max1617Mask = 0,
                                  .tempSensor = {0x10, 0x20, 0, 0},
                                  .shown = {0, 1, 0, 0}}),
    test::CaseName());

// Readings for channels 1 and 2, with the label, check flags and nominal voltage they must lead
// to.
struct VoltCase {
    const char* name;
    // Volts per count: the reading is scale times raw, so 0.015 and 100 make 1.5 V.
    double scale1;
    uint8_t raw1;
    double scale2;  // channel 2 is mapped to slot 2 here
    uint8_t raw2;
    // "Vtt" is expected at 1.5 and 1.4645 V, "Vccp2" at 2.0 V and also at exactly 1.4 V, where
    // channel 1 is left unchecked.
    const char* label1;
    int32_t check1, check2;
    // Channel 2 counts as a 5.0 V line from 4.5 V up and is then not checked. Below that its
    // nominal is 2.5, checked at 2.4832 and 2.49 V but not at 2.0 V.
    double nominal2;
};

// The cases on an exact limit use a raw value of 1, so the product is the limit itself and
// rounding cannot move it to the other side.
TEST(DefaultsVoltages, ChannelOneAndTwoWindows) {
    const VoltCase cases[] = {
        {.name = "Vtt 1.50",
         .scale1 = 0.015,
         .raw1 = 100,
         .scale2 = 0.0194,
         .raw2 = 128,
         .label1 = "Vtt",
         .check1 = 1,
         .check2 = 1,
         .nominal2 = 2.5},
        {.name = "Vccp2 2.0",
         .scale1 = 0.02,
         .raw1 = 100,
         .scale2 = 0.0388,
         .raw2 = 128,
         .label1 = "Vccp2",
         .check1 = 1,
         .check2 = 0,
         .nominal2 = 5.0},
        {.name = "exactly 1.4",
         .scale1 = 1.4,
         .raw1 = 1,
         .scale2 = 0.02,
         .raw2 = 100,
         .label1 = "Vccp2",
         .check1 = 0,
         .check2 = 0,
         .nominal2 = 2.5},
        {.name = "just above 1.45",
         .scale1 = 0.0145,
         .raw1 = 101,
         .scale2 = 0.0249,
         .raw2 = 100,
         .label1 = "Vtt",
         .check1 = 1,
         .check2 = 1,
         .nominal2 = 2.5},
        {.name = "+5Vsb reading 4.97",
         .scale1 = 0.02,
         .raw1 = 100,
         .scale2 = 0.0497,
         .raw2 = 100,
         .label1 = "Vccp2",
         .check1 = 1,
         .check2 = 0,
         .nominal2 = 5.0},
        {.name = "2.49",
         .scale1 = 0.02,
         .raw1 = 100,
         .scale2 = 0.0249,
         .raw2 = 100,
         .label1 = "Vccp2",
         .check1 = 1,
         .check2 = 1,
         .nominal2 = 2.5},
        {.name = "exactly 4.5",
         .scale1 = 0.02,
         .raw1 = 100,
         .scale2 = 4.5,
         .raw2 = 1,
         .label1 = "Vccp2",
         .check1 = 1,
         .check2 = 0,
         .nominal2 = 5.0},
    };
    for (const VoltCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChipBench b(0x10);
        // Channel 2 is read from the slot named here. Slot 2 is register 0x22, next to channel 1's
        // 0x21.
        b->profile.slotAlt = 2;
        b->profile.scale[1] = c.scale1;
        b->profile.scale[2] = c.scale2;
        b.ports.regs[0x21] = c.raw1;
        b.ports.regs[0x22] = c.raw2;
        ComputeDefaults(*b);
        const Settings& st = b->settings;
        EXPECT_STREQ(st.VoltLabel1, c.label1);
        EXPECT_EQ(st.CheckVolt[1], c.check1);
        EXPECT_EQ(st.CheckVolt[2], c.check2);
        EXPECT_EQ(st.VoltNominal[2], c.nominal2);
        // This compares addresses, not text: the name table must point at the label buffer itself,
        // so that a changed label shows under its name.
        EXPECT_EQ(st.VoltNames[1], st.VoltLabel1);
        EXPECT_EQ(st.VoltNames[2], st.VoltLabel2);
    }
}

TEST(DefaultsVoltages, W83782dStandbyChannelAndAbsentChannels) {
    ChipBench b(0x34);
    // Channel 2 now reads slot 7, which this chip keeps in bank 5 at register 0, hence the banked
    // byte below.
    b->profile.slotAlt = 7;
    b->profile.slotVbat = 8;
    b.ports.banked[5][0] = 185;  // 185 x 0.02688 = 4.97 V on +5Vsb
    b.ports.regs[0x20] = 110;    // 1.76 V core
    b.ports.regs[0x5D] = 0x0A;   // diode on temperatures 1 and 3
    ComputeDefaults(*b);
    const Settings& st = b->settings;
    EXPECT_EQ(st.VoltNominal[2], 5.0);
    EXPECT_EQ(st.CheckVolt[0], 1);
    // 4.97 V is above the 4.5 V limit, so the channel gets the standby label and the 5.0 nominal
    // but is not checked.
    EXPECT_EQ(st.CheckVolt[2], 0);
    EXPECT_STREQ(st.VoltLabel2, "+5Vsb");
    // Bit n + 1 of register 0x5D belongs to temperature n: 0x0A is binary 1010, with bits 1 and 3
    // set and bit 2 clear, which gives 1, 0, 1.
    EXPECT_EQ(st.TempDiode[0], 1);
    EXPECT_EQ(st.TempDiode[1], 0);
    EXPECT_EQ(st.TempDiode[2], 1);
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(st.CheckVolt[i], 1) << i;
}

TEST(DefaultsFixed, ValuesNamesAndTheFanDivisorWrite) {
    ChipBench b(0x10);
    // The upper half holds two 2-bit divisor indexes, both 3 here. Index 1 in both, which means
    // divide by 2, makes 0101 0000, or 0x50.
    b.ports.regs[0x47] = 0xF0;
    ComputeDefaults(*b);
    const Settings& st = b->settings;
    EXPECT_EQ(b.ports.regs[0x47], 0x50) << "every fan set to divisor 2 before the reading";
    EXPECT_STREQ(st.FanLabelText[0], "CPU");
    EXPECT_STREQ(st.FanLabelText[1], "Chassis");
    EXPECT_STREQ(st.FanLabelText[2], "Aux");
    EXPECT_STREQ(st.TempLabel3, "Aux1");
    EXPECT_STREQ(st.TempLabel4, "Aux2");
    EXPECT_STREQ(st.VoltLabel2, "+2.5V");
    EXPECT_STREQ(st.VoltNames[0], "Vccp1");
    EXPECT_STREQ(st.VoltNames[8], "Vbat");
    EXPECT_STREQ(st.TempNames[1], "CPU");
    EXPECT_EQ(st.TempNames[3], st.TempLabel4);
    // Paired with `got` by position, and the loop is bounded by this array alone, so a new value
    // must go to the same place in both.
    const int32_t expect[] = {4400, 1, 10, 20, 70, 60, 2, 40, 60, 45, 65, 1, 1, 1, 0, 0, 0, 10, 0};
    const int32_t got[] = {
        st.FanNominal[2], st.FanDivisor[0],    st.VoltWarnThreshold, st.VoltCriticalThreshold,
        st.FanWarnBelow,  st.FanCriticalBelow, st.TempSwapInterval,  st.TempUpper[0],
        st.TempUpper[1],  st.TempCritical[3],  st.TempCritical[2],   st.WarningTop,
        st.WarningBeep,   st.WarningBlink,     st.WarningExec,       st.SuspendCritical,
        st.CriticalExec,  st.LogInterval,      st.VoltDivider};
    for (size_t i = 0; i < std::size(expect); ++i)
        EXPECT_EQ(got[i], expect[i]) << i;
    EXPECT_EQ(st.VoltNominal[3], 3.3);
    EXPECT_EQ(st.VoltNominal[4], 3.3);
}

TEST(DefaultsFixed, TemperatureUnitFromTheLanguage) {
    // 0x0409 is US English and 0x0809 British English. They share the primary language 0x09, so
    // the unit has to depend on the whole identifier.
    const struct {
        int lang;  // -1: no language seam
        char unit;
    } rows[] = {{0x0409, 'F'}, {0x0809, 'C'}, {0x0407, 'C'},
                {0x040C, 'C'}, {0x0000, 'C'}, {-1, 'C'}};
    for (const auto& row : rows) {
        ChipBench b(0x10);
        sim::FixedLanguage lang(static_cast<uint16_t>(row.lang));
        // For -1 the cast above gives 0xFFFF, but that object is not handed over: a null pointer
        // must lead to Celsius.
        b->platform.language = row.lang < 0 ? nullptr : &lang;
        ComputeDefaults(*b);
        EXPECT_EQ(b->settings.TempUnits, row.unit) << row.lang;
    }
}

TEST(DefaultsFixed, NoChip) {
    ChipBench b(0x00, 0);
    b->profile.voltCount = b->profile.fanCount = 0;
    // A slot of -1 marks a voltage that has no place to be read from.
    b->profile.slotVccp1 = b->profile.slotVccp2 = b->profile.slotMinus5 = -1;
    b->profile.slotMinus12 = -1;
    b->addOns.Lm75Mask = 0x01;
    ComputeDefaults(*b);
    const Settings& st = b->settings;
    // Without a chip the ports must not be touched at all, not even for the fan divisor write.
    EXPECT_EQ(b.ports.operations, 0);
    EXPECT_EQ(st.CheckVolt[0] + st.CheckVolt[1] + st.CheckVolt[2], 0);
    // Channel 8 is checked by default even with a voltage count of 0.
    EXPECT_EQ(st.CheckVolt[8], 1);
    EXPECT_EQ(st.TempSensor[0], 0);  // no chip, no chip source
    EXPECT_EQ(st.CheckTemp[0], 0);
    EXPECT_EQ(st.TempStatusIcon[0], 0);
    // The LM75 goes to slot 1 although slot 0 is empty, as slot 0 is kept for the chip's own
    // temperature.
    EXPECT_EQ(st.TempSensor[1], 0x20);
    EXPECT_FALSE(st.fanPresent[0]);
}

// A source's fan whose device is not there at start is a fan of the machine: it shows as
// an absent one until the device comes, then as any fan. It is not checked, as it read
// no speed to take as its nominal one.
TEST(SourceDefaults, AFanWaitingForItsDeviceIsPresentAndUnchecked) {
    for (const bool away : {false, true}) {
        test::SimSystem b(R"({"name": "bare", "platform": "nt"})");
        auto source = std::make_unique<test::FakeChannelSource>();
        // The flags are set before the move below, which leaves `source` empty.
        source->away = away;
        source->absentWhileAway = away;
        b->source = std::move(source);
        ComputeDefaults(*b);
        const Settings& st = b->settings;
        EXPECT_TRUE(st.fanPresent[0]) << away;
        EXPECT_FALSE(st.fanPresent[1]) << away;
        EXPECT_EQ(st.CheckFan[0], away ? 0 : 1) << away;
        // 4400 is the nominal speed of a fan that gave no reading; 2400 is taken from the speed of
        // the fan that is there.
        EXPECT_EQ(st.FanNominal[0], away ? 4400 : 2400) << away;
    }
}

}  // namespace
}  // namespace kelvora
