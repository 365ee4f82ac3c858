#include "sensors/readout.h"

#include "hw/port_access.h"
#include "platform/mutex_hold.h"
#include "sensors/chip_access.h"
#include "sensors/chip_codes.h"
#include "sensors/chip_descriptor.h"
#include "sensors/fan_divisors.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

int Clamp3(int32_t n) {
    return n < 0 ? 0 : (n > 3 ? 3 : n);
}

uint8_t& RawByte(ChipRaw& r, RawSlot slot) {
    switch (slot.kind) {
        case RawKind::Volt:
            return r.rawVolt[slot.index];
        case RawKind::Temp:
            return r.rawTemp[slot.index];
        case RawKind::Fan:
            break;
    }
    return r.rawFan[slot.index];
}

// --- raw readout -------------------------------------------------------------------

// Both fan counts of the Genesys parts travel in one word, fan 1 first; a failed read
// gives 0 (no fan) for both.
void ReadFanWord(System& s, const RawStep& step) {
    uint16_t w = 0;
    if (SmbusTransferWord(s, static_cast<unsigned>(s.chipAccess.base), kSmbusRead, step.reg, w) ==
        0)
        w = 0;
    RawByte(s.raw, step.to) = static_cast<uint8_t>(w >> 8);
    RawByte(s.raw, step.from) = static_cast<uint8_t>(w & 0xFF);
}

void ReadSteps(System& s, std::span<const RawStep> steps) {
    for (const RawStep& step : steps) {
        switch (step.op) {
            case RawStep::Op::Register:
                RawByte(s.raw, step.to) = ChipRead(s, step.reg);
                break;
            case RawStep::Op::Copy:
                RawByte(s.raw, step.to) = RawByte(s.raw, step.from);
                break;
            case RawStep::Op::FanWord:
                ReadFanWord(s, step);
                break;
            case RawStep::Op::RegisterByTempCount:
                RawByte(s.raw, s.profile.tempCount == 1 ? step.from : step.to) =
                    ChipRead(s, step.reg);
                break;
        }
    }
}

// One index write into the LM78 kind's 0x60-0x7F mirror; each data read then returns
// the next of the consecutive value registers.
void ReadAutoIncrement(System& s, std::span<const RawStep> values) {
    const auto base = static_cast<uint16_t>(s.chipAccess.base);
    PortWrite8(s, static_cast<uint16_t>(base + lm78::kIsaIndexPort),
               static_cast<uint8_t>(values.front().reg + lm78::kAutoIncrementMirror));
    const auto data = static_cast<uint16_t>(base + lm78::kIsaDataPort);
    for (const RawStep& step : values)
        RawByte(s.raw, step.to) = PortRead8(s, data);
}

// Returns whether the common tail follows.
bool ReadByLayout(System& s, const ReadLayout* layout) {
    if (layout == nullptr)
        return true;
    if (layout->autoIncrement && s.chipAccess.method == kAccessIsa) {
        ReadAutoIncrement(s, layout->values);
    } else {
        ReadSteps(s, layout->values);
    }
    ReadSteps(s, layout->adjustments);
    return layout->commonTail;
}

uint8_t Pc87366Channel(System& s, int32_t blockBase, int channel) {
    PortWrite8(s, static_cast<uint16_t>(blockBase + pc87366::kChannelSelect),
               static_cast<uint8_t>(channel));
    return PortRead8(s, static_cast<uint16_t>(blockBase + pc87366::kChannelReading));
}

void ReadBlocks(System& s, const BlockLayout* blocks) {
    if (blocks == nullptr)
        return;
    ChipRaw& r = s.raw;
    const ChipAccess& a = s.chipAccess;
    for (const VoltChannel& c : blocks->volts)
        r.rawVolt[c.slot] = Pc87366Channel(s, a.voltBase, c.channel);
    for (int i = 0; i < 3; ++i) {
        const int offset = pc87366::kFan1Count + pc87366::kFanStride * i;
        r.rawFan[i] = PortRead8(s, static_cast<uint16_t>(a.base + offset));
    }
    for (int i = 0; i < 3; ++i) {
        // A diode is read from the temperature block, a thermistor from the voltage block.
        r.rawTemp[i] = s.selections.sensorTypeMem[i] != 0
                           ? Pc87366Channel(s, a.tempBase, i)
                           : Pc87366Channel(s, a.voltBase, pc87366::kThermistor1Channel + i);
    }
}

// The fan counts of an SMSC Super-I/O's runtime block.
void ReadSuperIoFanCounts(System& s) {
    const auto rt = static_cast<uint16_t>(s.chipAccess.sioRuntimeBase);
    s.raw.rawFan[0] = PortRead8(s, static_cast<uint16_t>(rt + lpc47::kFan1Count));
    s.raw.rawFan[1] = PortRead8(s, static_cast<uint16_t>(rt + lpc47::kFan2Count));
}

void CommonTail(System& s, const ChipDescriptor& d) {
    if (!d.bankedReads.steps.empty()) {
        ChipWrite(s, winbond::kBankSelect, d.bankedReads.bank);
        ReadSteps(s, d.bankedReads.steps);
        ChipWrite(s, winbond::kBankSelect, 0);
    } else if (!d.tailCopies.empty()) {
        ReadSteps(s, d.tailCopies);
    } else if (s.chip.SuperIoCode != superio::kNone) {
        ReadSuperIoFanCounts(s);
    }
}

// --- conversion --------------------------------------------------------------------

double FormulaVolts(const System& s, const VoltFormula& f) {
    const uint8_t raw = s.raw.rawVolt[f.raw];
    const int counts = f.vt82c686aCounts ? Vt82c686aCounts(raw) : raw + f.countOffset;
    const double perCount = f.scale != kFixedFactor ? s.profile.scale[f.scale] : f.factor;
    if (f.reference != 0.0)
        return VoltsFromReferencedCounts(counts, f.reference, perCount);
    return VoltsFromCounts(counts, perCount);
}

void ConvertFormulas(System& s, std::span<const VoltFormula> formulas) {
    for (const VoltFormula& f : formulas)
        s.values.volt[f.slot] = FormulaVolts(s, f);
}

double Degrees(const TempRule& rule, uint8_t raw) {
    switch (rule.form) {
        case TempRule::Form::Vt82c686aCurve:
            return ViaTempFromRaw(raw);
        case TempRule::Form::Sis5595Diode:
            return Sis5595DegreesFromRaw(raw);
        case TempRule::Form::OffsetCounts:
            return DegreesFromOffsetCounts(raw, rule.offsetCounts);
        case TempRule::Form::SignedByte:
            break;
    }
    return DegreesFromSignedByte(raw);
}

void ConvertTemps(System& s, const TempRule& rule) {
    const int inputs = rule.inputs != 0 ? rule.inputs : Clamp3(s.profile.tempCount);
    for (int i = 0; i < inputs; ++i)
        s.values.temp[i] = Degrees(rule, s.raw.rawTemp[i]);
}

void ApplyCorrections(System& s, std::span<const RailCorrection> corrections) {
    const ChipProfile& p = s.profile;
    for (const RailCorrection& c : corrections) {
        double& v = s.values.volt[c.slot];
        switch (c.op) {
            case RailCorrection::Op::SubtractNegRef1:
                v = v - p.negRef1 * c.value;
                break;
            case RailCorrection::Op::SubtractNegRef2:
                v = v - p.negRef2 * c.value;
                break;
            case RailCorrection::Op::AddVolts:
                v = v + c.value;
                break;
        }
    }
}

// Temperatures 2 and 3 of the Winbond family: banks 1 and 2 over ISA, the two
// sub-clients' LM75-style words over the SMBus.
void ReadBankedTemperatures(System& s) {
    if (s.chipAccess.method == kAccessIsa) {
        const uint8_t banks[2] = {winbond::kTemperature2Bank, winbond::kTemperature3Bank};
        for (int i = 1; i <= 2; ++i) {
            ChipWrite(s, winbond::kBankSelect, banks[i - 1]);
            const uint8_t whole = ChipRead(s, winbond::kBanked0);
            s.values.temp[i] = DegreesWithHalf(whole, ChipRead(s, winbond::kBanked1));
        }
        ChipWrite(s, winbond::kBankSelect, 0);
        return;
    }
    const int32_t subs[2] = {s.chipAccess.subAddr1, s.chipAccess.subAddr2};
    for (int i = 1; i <= 2; ++i) {
        uint16_t w = 0;
        // A sub-client that does not answer reads 0 degrees.
        if (SmbusTransferWord(s, static_cast<unsigned>(subs[i - 1]), kSmbusRead,
                              winbond::kSubClientTemperature, w) == 0) {
            s.values.temp[i] = 0.0;
            continue;
        }
        s.values.temp[i] =
            DegreesWithHalf(static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF));
    }
}

// What the chip computes beyond its plain inputs: extra rails, the negative rails'
// corrections, a half degree, the banked temperatures.
void ConvertAdditions(System& s, const ChipDescriptor& d) {
    ConvertFormulas(s, d.extraRails);
    ApplyCorrections(s, d.corrections);
    if (d.halfDegreeRegister != 0 && (ChipRead(s, d.halfDegreeRegister) & 0x80) != 0)
        s.values.temp[0] = s.values.temp[0] + 0.5;
    if (d.bankedTemperatures)
        ReadBankedTemperatures(s);
}

void ConvertFans(System& s, const ChipDescriptor& d) {
    const int fans = Clamp3(s.profile.fanCount);
    if (s.chip.SuperIoCode != superio::kNone) {
        const auto rt = static_cast<uint16_t>(s.chipAccess.sioRuntimeBase);
        for (int i = 0; i < fans; ++i) {
            // The runtime block's preload register is added to the computed speed.
            s.values.rpm[i] = PortRead8(s, static_cast<uint16_t>(rt + lpc47::kFan1Preload + i)) +
                              FanRpm(s, i, kSmscFanClock);
        }
        return;
    }
    for (int i = 0; i < fans; ++i)
        s.values.rpm[i] = FanRpm(s, i, d.fanClock);
}

// The parts with temperatures only are read directly, as signed degrees; an SMSC
// Super-I/O beside them supplies the fans.
void ReadTemperatureOnlyChip(System& s, const ChipDescriptor& d) {
    const int temps = s.profile.tempCount == 3 ? 3 : 2;
    for (int i = 0; i < temps; ++i)
        s.values.temp[i] = DegreesFromSignedByte(ChipRead(s, d.directTemperatures[i]));
    if (s.chip.SuperIoCode == superio::kNone)
        return;
    ReadFanDivisors(s);
    ReadSuperIoFanCounts(s);
    ConvertFans(s, d);
}

// The ISA index/data pair is shared with other monitoring programs: a chip found at
// the ISA base holds the lock from the divisors to the last banked temperature.
NamedMutex* IsaLockFor(System& s) {
    return s.chipAccess.method == kAccessIsa ? s.chipAccess.isaMutex.get() : nullptr;
}

// False, with nothing read, when another program kept the ISA port past the wait in
// this cycle; later reads in the same cycle then give up without waiting again.
bool ReadAndConvertUnderIsaLock(System& s, const ChipDescriptor& d) {
    NamedMutex* isa = IsaLockFor(s);
    if (isa != nullptr && s.chipAccess.isaLockRefused)
        return false;
    const MutexHold hold(isa);
    if (!hold.Held()) {
        s.chipAccess.isaLockRefused = true;
        return false;
    }
    ReadFanDivisors(s);
    ReadRawRegisters(s);
    ConvertFormulas(s, d.volts);
    ConvertTemps(s, d.temps);
    ConvertAdditions(s, d);
    return true;
}

}  // namespace

int32_t FanRpm(const System& s, int index, int32_t clock) {
    return RpmFromCount(s.raw.rawFan[index], s.selections.fanDiv[index], clock);
}

void ReadRawRegisters(System& s) {
    const ChipDescriptor& d = DescriptorOf(s.chip.ChipId);
    bool tail = true;
    switch (s.chipAccess.method) {
        case kAccessIsa:
            tail = ReadByLayout(s, d.overIsa);
            break;
        case kAccessSmbus:
            tail = ReadByLayout(s, d.overSmbus);
            break;
        case kAccessWindow:
            tail = ReadByLayout(s, d.overWindow);
            break;
        case kAccessPc87366:
            ReadBlocks(s, d.overBlocks);
            break;
        default:
            break;
    }
    if (tail)
        CommonTail(s, d);
}

void ReadChip(System& s) {
    if (s.chip.ChipId == chip::kNone && s.chip.SuperIoCode == superio::kNone)
        return;
    const ChipDescriptor& d = DescriptorOf(s.chip.ChipId);
    if (!d.directTemperatures.empty()) {
        ReadTemperatureOnlyChip(s, d);
        return;
    }
    // Another program keeps the ISA port: this cycle's values stay as they were.
    if (!ReadAndConvertUnderIsaLock(s, d))
        return;
    ConvertFans(s, d);
}

double ChipVolt(const System& s, int i) {
    return s.values.volt[i];
}
double ChipTemp(const System& s, int i) {
    return s.values.temp[i];
}
uint8_t ChipRawVolt(const System& s, int i) {
    return s.raw.rawVolt[i];
}
int32_t ChipFanRpm(const System& s, int i) {
    return s.values.rpm[i];
}

}  // namespace kelvora
