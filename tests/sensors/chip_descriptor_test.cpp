// The descriptor rows hold together: every code the detection can name has a row of
// its own, and what the readout walks stays inside the records it fills.
#include "sensors/chip_descriptor.h"

#include <gtest/gtest.h>

#include "sensors/chip_codes.h"

namespace kelvora {
namespace {

constexpr int32_t kEveryCode[] = {
    chip::kNone,         chip::kLm78,     chip::kLm78J,     chip::kLm79,
    chip::kMtp008,       chip::kLm80,     chip::kW83781d,   chip::kAs99127f,
    chip::kAs99127fRev2, chip::kW83627hf, chip::kW83782d,   chip::kW83783s,
    chip::kW83697hf,     chip::kW83l784r, chip::kLm81Class, chip::kLm87Class,
    chip::kAdm1025Class, chip::kSis5595,  chip::kSis5595b,  chip::kVt82c686a,
    chip::kGl518sm,      chip::kGl520sm,  chip::kGl525sm,   chip::kSis950,
    chip::kIt8712f,      chip::kAliM5897, chip::kPc87366,   chip::kThmc50Class,
    chip::kAdm1028,
};

TEST(ChipDescriptors, EveryCodeHasItsOwnRowWithAProfile) {
    for (const int32_t code : kEveryCode) {
        const ChipDescriptor& d = DescriptorOf(code);
        EXPECT_EQ(d.code, code) << code;
        EXPECT_TRUE(d.profile.known) << code;
    }
    // A code no row names is the LM78 kind, with no profile: the defaults stay.
    for (const int32_t unknown : {0x13, 0x3F, 0xA2, 0xFF, 0x100}) {
        EXPECT_NE(DescriptorOf(unknown).code, unknown) << unknown;
        EXPECT_FALSE(DescriptorOf(unknown).profile.known) << unknown;
    }
}

bool InRecord(RawSlot slot) {
    return slot.kind == RawKind::Volt ? slot.index < 9 : slot.index < 3;
}

void ExpectStepsInRecord(std::span<const RawStep> steps, int32_t code) {
    for (const RawStep& step : steps) {
        EXPECT_TRUE(InRecord(step.to)) << code << " register " << int{step.reg};
        if (step.op != RawStep::Op::Register) {
            EXPECT_TRUE(InRecord(step.from)) << code << " register " << int{step.reg};
        }
    }
}

void ExpectLayoutInRecord(const ReadLayout* layout, int32_t code) {
    if (layout == nullptr)
        return;
    ExpectStepsInRecord(layout->values, code);
    ExpectStepsInRecord(layout->adjustments, code);
    if (!layout->autoIncrement)
        return;
    // One index write into the mirror reads consecutive registers, one per step.
    for (size_t i = 0; i < layout->values.size(); ++i) {
        EXPECT_EQ(layout->values[i].op, RawStep::Op::Register) << code;
        EXPECT_EQ(layout->values[i].reg, layout->values[0].reg + i) << code;
    }
    EXPECT_LE(layout->values.back().reg + lm78::kAutoIncrementMirror, 0x7F) << code;
}

void ExpectFormulasInRecord(std::span<const VoltFormula> formulas, int32_t code) {
    for (const VoltFormula& f : formulas) {
        EXPECT_LT(f.slot, 9) << code;
        EXPECT_LT(f.raw, 9) << code;
        EXPECT_TRUE(f.scale == kFixedFactor || (f.scale >= 0 && f.scale < 7)) << code;
    }
}

TEST(ChipDescriptors, EveryRowStaysInsideTheRawAndConvertedRecords) {
    for (const int32_t code : kEveryCode) {
        const ChipDescriptor& d = DescriptorOf(code);
        ExpectLayoutInRecord(d.overIsa, code);
        ExpectLayoutInRecord(d.overSmbus, code);
        ExpectLayoutInRecord(d.overWindow, code);
        ExpectStepsInRecord(d.bankedReads.steps, code);
        ExpectStepsInRecord(d.tailCopies, code);
        ExpectFormulasInRecord(d.volts, code);
        ExpectFormulasInRecord(d.extraRails, code);
        for (const RailCorrection& c : d.corrections)
            EXPECT_LT(c.slot, 9) << code;
        EXPECT_TRUE(d.directTemperatures.empty() || d.directTemperatures.size() == 3) << code;
        if (d.divisors != nullptr) {
            for (const DivisorRegister& r : d.divisors->reads) {
                for (const ExponentBits& b : r.bits)
                    EXPECT_LT(b.fan, 3) << code;
            }
        }
    }
}

// What holds for a whole family holds for each of its rows.
TEST(ChipDescriptors, FamilyRulesHoldForEveryMember) {
    for (const int32_t code : kEveryCode) {
        const ChipDescriptor& d = DescriptorOf(code);
        const int32_t family = Family(code);
        // Temperatures 2 and 3 of the Winbond family: banks 1 and 2, or the sub-clients.
        EXPECT_EQ(d.bankedTemperatures, family == chip::kWinbondFamily) << code;
        EXPECT_EQ(d.subClientRegister >= 0, family == chip::kWinbondFamily) << code;
        // The GL518SM and GL520SM count fans against 480 kHz, and start by 0x03.
        if (family == chip::kGenesysFamily) {
            EXPECT_EQ(d.fanClock, kGenesysFanClock) << code;
            ASSERT_TRUE(d.start.has_value()) << code;
            EXPECT_EQ(d.start->reg, gl5xx::kConfiguration) << code;
        }
        // The SiS950 and IT8712F: their own map on every path, +5VSB on channel 2.
        if (family == chip::kIteFamily) {
            EXPECT_EQ(d.overIsa, d.overSmbus) << code;
            EXPECT_STREQ(d.altVoltLabel, "+5Vsb") << code;
        }
        // The temperature-only parts are read directly.
        EXPECT_EQ(!d.directTemperatures.empty(), family == chip::kThermalFamily) << code;
    }
}

}  // namespace
}  // namespace kelvora
