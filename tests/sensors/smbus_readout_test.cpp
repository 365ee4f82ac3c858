// Readout of the chips reached over the SMBus, with plain register files on the
// simulated bus behind a PIIX4 host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sensors/readout.h"
#include "smbus/host_discovery.h"
#include "support/sim_system.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

// Builds the JSON for a simulated machine. devices is pasted unescaped into the "smbus" array, so
// it has to be valid JSON objects separated by commas. Config 0x90 holds base 0x5000 with bit 0
// set for I/O space, and has to agree with the base given under "smbus_host".
std::string Board(const std::string& devices) {
    return R"({"name": "SMBus readout", "platform": "9x",
      "pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
               "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}],
      "smbus_host": {"type": "piix4", "base": "0x5000"},
      "smbus": [)" +
           devices + "]}";
}

enum class What { Volt, Temp, Rpm };
struct Expect {
    What what;
    int index;
    double value;
};
// The expected values are compared exactly, so an expression in expect has to do its arithmetic in
// the order the readout does; regrouping factors can change the last bit of a double. address
// becomes the chip's base, and profile runs after the chip's identity is set.
struct SmbusCase {
    const char* name;
    int32_t chipId;
    int32_t address;
    std::string devices;
    void (*profile)(System&);
    std::vector<Expect> expect;
};

// The case as test listings show it: its name, not the object's bytes.
void PrintTo(const SmbusCase& c, std::ostream* os) {
    *os << c.name;
}

void NoProfile(System&) {}

const std::vector<SmbusCase>& Cases() {
    // Registers a case leaves out matter too. In the case without an answer, the zero byte becomes
    // 0 − 119 = −119 degrees, while a zero fan count gives 0 rpm and not a division by zero.
    static const std::vector<SmbusCase> cases = {
        {.name = "Gl520smFansFromOneWord",
         .chipId = 0x88,
         .address = 0x2C,
         .devices =
             R"({"address": "0x2C", "registers": {"0x04": "0xA0", "0x0E": "0x8C", "0x14": "0x9B",
             "0x0F": "0x54"}, "words": {"0x07": "0x6496"}})",
         .profile =
             [](System& s) {
                 // Temperatures have 130 subtracted: 0xA0 is 160 − 130 = 30 and 0x8C is 140 − 130
                 // = 10. The fan word 0x6496 carries fan 1 in its high byte (100) and fan 2 in its
                 // low byte (150); with divisor 2 they give 2400 and 1600 rpm.
                 s.profile.fanCount = 2;
                 s.profile.tempCount = 2;
                 s.profile.scale[2] = 0.019;
             },
         .expect = {{What::Temp, 0, 30.0},
                    {What::Temp, 1, 10.0},
                    {What::Volt, 2, 0x9B * 0.019},
                    {What::Rpm, 0, 480000 / (0x64 * 2)},
                    {What::Rpm, 1, 480000 / (0x96 * 2)}}},
        // With register 0x03 bit 4 set (a profile of one temperature) the GL520SM's
        // 0x0E is the VIN4 input, shown as -12V from slot 5: 0x8A = 138 counts of
        // 0.095 V less 4.0 x 5 V is -6.89 V, not the -20 V of an unread slot.
        {.name = "Gl520smVin4FeedsSlot5",
         .chipId = 0x88,
         .address = 0x2C,
         .devices =
             R"({"address": "0x2C", "registers": {"0x04": "0xA0", "0x0E": "0x8A", "0x03": "0x10"}})",
         .profile =
             [](System& s) {
                 // Has to match bit 4 of register 0x03 in the device above, as the profile is
                 // filled by hand here.
                 s.profile.tempCount = 1;
                 s.profile.scale[5] = 0.095;
                 s.profile.negRef1 = 4.0;
             },
         .expect = {{What::Volt, 5, 138 * 0.095 - 4.0 * 5}, {What::Temp, 0, 30.0}}},
        // Nothing answers at 0x2E: every byte and the fan word read as 0.
        {.name = "Gl518smWithoutAnswerReadsZero",
         .chipId = 0x80,
         .address = 0x2E,
         .devices = R"({"address": "0x2D"})",
         .profile = [](System& s) { s.profile.fanCount = 2; },
         .expect = {{What::Temp, 0, -119.0}, {What::Rpm, 0, 0}, {What::Rpm, 1, 0}}},
        {.name = "Lm87TemperaturesFromInputs",
         .chipId = 0x50,
         .address = 0x2C,
         .devices =
             R"({"address": "0x2C", "registers": {"0x20": "0x2A", "0x26": "0xF9", "0x27": "0x1E",
             "0x25": "0xC0", "0x47": "0x50", "0x28": "0x64"}})",
         .profile =
             [](System& s) {
                 // The third temperature comes from register 0x20, which holds a voltage on the
                 // LM78: 0x2A is 42 degrees. Slot 6 takes register 0x25 and pairs with negRef1,
                 // not negRef2: 192 × 0.09588 − 5.8 × 5 = −10.59 V.
                 s.profile.tempCount = 3;
                 s.profile.scale[6] = 0.0141 * 6.8;
                 s.profile.negRef1 = 5.8;
             },
         .expect = {{What::Temp, 0, 30.0},
                    {What::Temp, 1, -7.0},
                    {What::Temp, 2, 42.0},
                    {What::Volt, 6, 0xC0 * (0.0141 * 6.8) - 5.8 * 5},
                    {What::Rpm, 0, 1350000 / (100 * 2)}}},
        {.name = "Adm9240HalfDegree",
         .chipId = 0x40,
         .address = 0x2D,
         .devices = R"({"address": "0x2D", "registers": {"0x27": "0x19", "0x4B": "0x80"}})",
         .profile = NoProfile,
         .expect = {{What::Temp, 0, 25.5}}},
        {.name = "Lm80HalfDegreeAndNegativeRails",
         .chipId = 0x20,
         .address = 0x28,
         .devices =
             R"({"address": "0x28", "registers": {"0x27": "0x1A", "0x06": "0x80", "0x25": "0x80",
             "0x26": "0x40"}})",
         .profile =
             [](System& s) {
                 // Both rails are measured against 5 V: 128 × 0.0548179 − 4.4817927 × 5 = −15.39
                 // and 64 × 0.0322222 − 2.2222222 × 5 = −9.05. The half degree comes from the top
                 // bit of register 0x06, where the ADM9240 case has it in 0x4B.
                 s.profile.scale[5] = 0.05481792717086835;
                 s.profile.scale[6] = 0.03222222222222222;
                 s.profile.negRef1 = 4.481792717086835;
                 s.profile.negRef2 = 2.2222222222222223;
             },
         .expect = {{What::Temp, 0, 26.5},
                    {What::Volt, 5, 128 * 0.05481792717086835 - 4.481792717086835 * 5},
                    {What::Volt, 6, 64 * 0.03222222222222222 - 2.2222222222222223 * 5}}},
        {.name = "W83782dSubClients",
         .chipId = 0x34,
         .address = 0x2D,
         .devices = R"({"address": "0x2D", "registers": {"0x27": "0x21"}},
            {"address": "0x49", "words": {"0x00": "0xE780"}})",
         .profile =
             [](System& s) {
                 // Over the SMBus the second and third temperatures come from the two
                 // sub-addresses. The word 0xE780 is −25 in its high byte plus a half from the top
                 // bit of the low byte, so −24.5 and not −25.5. The silent 0x4A gives 0.0.
                 s.profile.tempCount = 3;
                 s.chipAccess.subAddr1 = 0x49;
                 s.chipAccess.subAddr2 = 0x4A;  // does not answer
             },
         .expect = {{What::Temp, 0, 33.0}, {What::Temp, 1, -24.5}, {What::Temp, 2, 0.0}}},
        {.name = "Vt82c686aOverSmbus",
         .chipId = 0x70,
         .address = 0x2F,
         .devices =
             R"({"address": "0x2F", "registers": {"0x22": "0x70", "0x20": "0xA8", "0x21": "0xA9",
             "0x1F": "0xCB", "0x29": "0x80"}})",
         .profile =
             [](System& s) {
                 // The same formulas as through the port window: (25 × 112 + 133) × 0.000475647 =
                 // 1.395 V. Register 0x47 is not given and the fan is expected at divisor 1, so
                 // 1350000 / 128 is cut to 10546.
                 s.profile.fanCount = 2;
                 s.profile.scale[0] = 0.00047564687975646877;
             },
         .expect = {{What::Volt, 0, (25 * 0x70 + 133) * 0.00047564687975646877},
                    {What::Temp, 0, 168 * 0.427 - 32.08},
                    {What::Temp, 1, 169 * 0.582 - 58.16},
                    {What::Temp, 2, 203 * 0.924 - 127.33},
                    {What::Rpm, 0, 1350000 / 128}}},
        {.name = "Gl525smOffsets",
         .chipId = 0x90,
         .address = 0x2C,
         .devices =
             R"({"address": "0x2C", "registers": {"0x20": "0x50", "0x23": "0x40", "0x25": "0x10",
             "0x21": "0x2E", "0x26": "0x1F", "0x27": "0x20"}})",
         .profile =
             [](System& s) {
                 // Raw counts are corrected before scaling, by +3 for slots 0 and 5 but by −3 for
                 // slot 3. Slot 5 then subtracts 7.5 × 2.57: 19 × 0.150585 − 19.275 = −16.41 V.
                 // The third temperature comes from 0x21, not from next to 0x26 and 0x27.
                 s.profile.tempCount = 3;
                 s.profile.scale[0] = 0.020078;
                 s.profile.scale[3] = 0.028682857142857142;
                 s.profile.scale[5] = 0.150585;
                 s.profile.negRef1 = 7.5;
             },
         .expect = {{What::Volt, 0, (0x50 + 3) * 0.020078},
                    {What::Volt, 3, (0x40 - 3) * 0.028682857142857142},
                    {What::Volt, 5, (0x10 + 3) * 0.150585 - 7.5 * 2.57},
                    {What::Temp, 1, 31.0},
                    {What::Temp, 2, 46.0}}},
        {.name = "AliM5897Inputs",
         .chipId = 0xB0,
         .address = 0x2D,
         .devices =
             R"({"address": "0x2D", "registers": {"0x20": "0x10", "0x21": "0x40", "0x22": "0x60",
             "0x4E": "0x2B", "0x28": "0x64", "0x47": "0x10", "0x4A": "0x00"}})",
         .profile =
             [](System& s) {
                 // Inputs are shuffled: slot 0 takes register 0x22, slot 2 takes 0x20 and slot 4
                 // takes 0x21, with 2 added to the count first, as in (96 + 2) × 0.016 = 1.568.
                 // The fan clock is 960000, giving 960000 / (100 × 2) = 4800 rpm.
                 s.profile.tempCount = 2;
                 s.profile.fanCount = 2;
                 s.profile.scale[4] = 0.06706382978723405;
             },
         .expect = {{What::Volt, 0, (0x60 + 2) * 0.016},
                    {What::Volt, 2, (0x10 + 2) * 0.016},
                    {What::Volt, 4, (0x40 + 2) * 0.06706382978723405},
                    {What::Temp, 1, 43.0},
                    {What::Rpm, 0, 960000 / (100 * 2)}}},
    };
    return cases;
}

class SmbusReadout : public testing::TestWithParam<SmbusCase> {};

// Discovery runs first because chip reads go through the host it finds; the chip itself is not
// detected but declared by id, method 2 and address.
TEST_P(SmbusReadout, ConvertsRawRegisters) {
    const SmbusCase& c = GetParam();
    test::SimSystem s(Board(c.devices));
    DiscoverSmbusHost(*s);
    // Fatal on purpose: without a host the value checks below would fail for a reason that has
    // nothing to do with conversion.
    ASSERT_TRUE(s->smbusHost.present);
    s->chip.ChipId = c.chipId;
    s->chipAccess.method = 2;
    s->chipAccess.base = c.address;
    c.profile(*s);
    ReadChip(*s);
    for (const Expect& e : c.expect) {
        SCOPED_TRACE(testing::Message() << "index " << e.index);
        switch (e.what) {
            case What::Volt:
                EXPECT_EQ(ChipVolt(*s, e.index), e.value);
                break;
            case What::Temp:
                EXPECT_EQ(ChipTemp(*s, e.index), e.value);
                break;
            case What::Rpm:
                EXPECT_EQ(ChipFanRpm(*s, e.index), static_cast<int32_t>(e.value));
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, SmbusReadout, testing::ValuesIn(Cases()), test::CaseName());

// Registers 0x20 and 0x22 hold data as well, so a readout that treated them as voltage inputs
// would overwrite the planted value.
TEST(SmbusReadout, ThermalOnlyChipReadsTwoRegistersAndNothingElse) {
    test::SimSystem s(Board(R"({"address": "0x2E", "registers": {"0x27": "0x28", "0x26": "0xF6",
        "0x20": "0x11", "0x22": "0x99"}})"));
    DiscoverSmbusHost(*s);
    s->chip.ChipId = 0xD0;
    s->chipAccess.method = 2;
    s->chipAccess.base = 0x2E;
    s->profile.tempCount = 2;
    // Markers for values the readout has to leave alone; a fan or voltage pass would replace them.
    s->values.volt[2] = 1.25;
    s->values.rpm[0] = 777;
    ReadChip(*s);
    EXPECT_EQ(ChipTemp(*s, 0), 40.0);
    EXPECT_EQ(ChipTemp(*s, 1), -10.0);
    EXPECT_EQ(ChipTemp(*s, 2), 0.0);
    EXPECT_EQ(ChipVolt(*s, 2), 1.25);
    EXPECT_EQ(ChipFanRpm(*s, 0), 777);
    // The third temperature depends on the profile alone: the same chip now yields 0x11 = 17 from
    // register 0x20, which the first readout left out.
    s->profile.tempCount = 3;
    ReadChip(*s);
    EXPECT_EQ(ChipTemp(*s, 2), 17.0);
}

}  // namespace
}  // namespace kelvora
