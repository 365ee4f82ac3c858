#include "sensors/fan_divisors.h"

#include "hw/port_access.h"
#include "sensors/chip_access.h"
#include "sensors/chip_codes.h"
#include "sensors/chip_descriptor.h"
#include "system.h"

namespace kelvora {

namespace {

uint8_t Byte(int32_t v) {
    return static_cast<uint8_t>(v & 0xFF);
}

// The divisors of the chip in the order the chips are tried: the parts whose
// divisors sit outside register 0x47 first, then an SMSC Super-I/O's runtime block,
// then the chip's own (none without a chip).
const DivisorLayout* DivisorsOf(const System& s) {
    const DivisorLayout* own = DescriptorOf(s.chip.ChipId).divisors;
    if (s.chip.SuperIoCode != superio::kNone && (own == nullptr || !own->beforeSuperIo))
        return &SuperIoDivisors();
    return own;
}

uint16_t PortOf(const System& s, DivisorLayout::Place place, uint8_t offset) {
    const int32_t base = place == DivisorLayout::Place::RuntimePorts ? s.chipAccess.sioRuntimeBase
                                                                     : s.chipAccess.base;
    return static_cast<uint16_t>(base + offset);
}

uint8_t ReadDivisorRegister(System& s, DivisorLayout::Place place, uint8_t reg) {
    if (place == DivisorLayout::Place::ChipRegisters)
        return ChipRead(s, reg);
    return PortRead8(s, PortOf(s, place, reg));
}

void WriteDivisorRegister(System& s, DivisorLayout::Place place, uint8_t reg, uint8_t value) {
    if (place == DivisorLayout::Place::ChipRegisters) {
        ChipWrite(s, reg, value);
    } else {
        PortWrite8(s, PortOf(s, place, reg), value);
    }
}

// The exponents a layout holds, each from its low bits with bit 2 from a register of
// its own where the chip has one; a fan without low bits keeps its exponent.
void ReadExponents(System& s, const DivisorLayout& layout, int32_t* e) {
    int32_t low[3] = {}, high[3] = {};
    bool held[3] = {};
    for (const DivisorRegister& r : layout.reads) {
        const int32_t v = ReadDivisorRegister(s, layout.place, r.reg);
        for (const ExponentBits& b : r.bits) {
            low[b.fan] = (v >> b.shift) & b.mask;
            held[b.fan] = true;
        }
        for (const ExponentHighBit& h : r.highBits)
            high[h.fan] = (v >> h.bit) & 1;
    }
    for (int fan = 0; fan < 3; ++fan) {
        if (held[fan])
            e[fan] = low[fan] | high[fan] << 2;
    }
}

void WriteExponents(System& s, const DivisorLayout& layout, const int32_t* e) {
    for (const DivisorRegister& r : layout.writes) {
        int32_t v =
            r.keep != kNoReadBack ? ReadDivisorRegister(s, layout.place, r.reg) & r.keep : 0;
        for (const ExponentBits& b : r.bits)
            v |= (e[b.fan] & b.mask) << b.shift;
        for (const ExponentHighBit& h : r.highBits)
            v |= ((e[h.fan] >> 2) & 1) << h.bit;
        WriteDivisorRegister(s, layout.place, r.reg, Byte(v));
    }
}

int32_t Bit(int32_t value, int bit) {
    return (value >> bit) & 1;
}

// A sensor type is a flag: any stored value but 0 is a diode. Taken as 0 or 1, a
// hand-edited registry value cannot spill into the neighbouring bits.
int32_t Diode(int32_t stored) {
    return stored != 0 ? 1 : 0;
}

}  // namespace

void ReadFanDivisors(System& s) {
    ChipSelections& sel = s.selections;
    sel.fanDivExp[2] = 1;  // the LM78 kind's third fan has the fixed divisor 2
    if (const DivisorLayout* layout = DivisorsOf(s))
        ReadExponents(s, *layout, sel.fanDivExp);
    for (int i = 0; i < 3; ++i)
        sel.fanDiv[i] = DivisorFromExponent(sel.fanDivExp[i]);
}

void WriteFanDivisors(System& s, int32_t e0, int32_t e1, int32_t e2) {
    const DivisorLayout* layout = DivisorsOf(s);
    if (layout == nullptr)
        return;
    if (layout->storesThirdExponent) {
        s.selections.fanDivExp[2] = e2;
        s.selections.fanDiv[2] = DivisorFromExponent(e2);
    }
    const int32_t e[3] = {e0, e1, e2};
    WriteExponents(s, *layout, e);
}

void ReadSensorTypes(System& s, int32_t t[3]) {
    const SensorTypeLayout* layout = DescriptorOf(s.chip.ChipId).sensorTypes;
    if (layout == nullptr)
        return;
    using E = SensorTypeLayout::Encoding;
    const int32_t r = layout->encoding == E::Memory ? 0 : ChipRead(s, layout->reg);
    for (int i = 0; i < layout->inputs; ++i) {
        switch (layout->encoding) {
            case E::FlagBits:
                t[i] = Bit(r, layout->firstBit + i);
                break;
            case E::BitPairs:
                t[i] = ((r >> (2 * i)) & 3) == 3 ? 1 : 0;
                break;
            case E::DiodeAndThermistor:
                t[i] = 1 - Bit(r, 3 + i);  // the thermistor bit clear: a diode
                break;
            case E::Memory:
                t[i] = 0;  // the part reports none
                break;
        }
    }
}

void WriteSensorTypes(System& s, int32_t t0, int32_t t1, int32_t t2) {
    const SensorTypeLayout* layout = DescriptorOf(s.chip.ChipId).sensorTypes;
    if (layout == nullptr)
        return;
    const int32_t t[3] = {Diode(t0), Diode(t1), Diode(t2)};
    using E = SensorTypeLayout::Encoding;
    int32_t v = 0;
    switch (layout->encoding) {
        case E::Memory:
            for (int i = 0; i < 3; ++i)
                s.selections.sensorTypeMem[i] = t[i];
            return;
        case E::FlagBits:
            v = layout->keep != kNoReadBack ? ChipRead(s, layout->reg) & layout->keep : 0;
            for (int i = 0; i < layout->inputs; ++i)
                v |= t[i] << (layout->firstBit + i);
            break;
        case E::BitPairs:
            for (int i = 0; i < layout->inputs; ++i)
                v |= (t[i] * 3) << (2 * i);
            break;
        case E::DiodeAndThermistor: {
            const int32_t diodes = t[2] << 2 | t[1] << 1 | t[0];
            v = (~diodes & 7) << 3 | diodes;
            break;
        }
    }
    ChipWrite(s, layout->reg, Byte(v));
    if (layout->orReg != 0)
        ChipWrite(s, layout->orReg, Byte(ChipRead(s, layout->orReg) | layout->orBits));
}

}  // namespace kelvora
