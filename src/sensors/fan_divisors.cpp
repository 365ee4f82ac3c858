#include "sensors/fan_divisors.h"

#include "hw/port_access.h"
#include "sensors/chip_access.h"
#include "system.h"

namespace kelvora {

namespace {

int32_t Family(const System& s) {
    return s.chip.ChipId & 0xF0;
}
bool Between(int32_t id, int32_t lo, int32_t hi) {
    return id >= lo && id <= hi;
}
uint8_t Byte(int32_t v) {
    return static_cast<uint8_t>(v & 0xFF);
}
// Exponents come from the registry too; only 0 to 7 name a divisor.
int32_t DivisorOf(int32_t exponent) {
    return 1 << (exponent & 7);
}
int32_t Bit(int32_t value, int bit) {
    return (value >> bit) & 1;
}

uint16_t RuntimePort(const System& s, int offset) {
    return static_cast<uint16_t>(s.chipAccess.sioRuntimeBase + offset);
}

// The LM78 kind's divisor register 0x47, with the third exponent bit of the
// Winbond parts in 0x5D and of the ALi part in 0x4A.
void ReadLm78Divisors(System& s, int32_t* e) {
    const int32_t id = s.chip.ChipId;
    const int32_t r = ChipRead(s, 0x47);
    int32_t x = 0;
    if (Between(id, 0x33, 0x36)) {
        x = ChipRead(s, 0x5D);
    } else if (id == 0xB0) {
        x = ChipRead(s, 0x4A);
    }
    e[0] = ((r >> 4) & 3) | Bit(x, 5) << 2;
    e[1] = (r >> 6) | Bit(x, 6) << 2;
    if (Between(id, 0x30, 0x35)) {
        e[2] = (ChipRead(s, 0x4B) >> 6) | Bit(x, 7) << 2;
    } else if (id == 0x18) {
        e[2] = ChipRead(s, 0x56) >> 6;
    }
}

void ReadDivisorsByChip(System& s, int32_t* e) {
    const int32_t id = s.chip.ChipId;
    if (id == 0x20) {
        const int32_t r = ChipRead(s, 0x05);
        e[0] = (r >> 2) & 3;
        e[1] = (r >> 4) & 3;
    } else if (id == 0x90) {
        const int32_t r = ChipRead(s, 0x05);
        const int32_t q = ChipRead(s, 0x06);
        e[0] = r >> 5;
        e[1] = (r >> 2) & 7;
        e[2] = q >> 5;
    } else if (Family(s) == 0x80) {
        const int32_t r = ChipRead(s, 0x0F);
        e[0] = r >> 6;
        e[1] = (r >> 4) & 3;
    } else if (Family(s) == 0xA0) {
        const int32_t r = ChipRead(s, 0x0B);
        e[0] = r & 7;
        e[1] = (r >> 3) & 7;
    } else if (id == 0x37) {
        const int32_t r = ChipRead(s, 0x49);
        e[0] = r & 7;
        e[1] = (r >> 4) & 7;
    } else if (s.chip.SuperIoCode != 0) {
        const int32_t r = PortRead8(s, RuntimePort(s, 0x58));
        e[0] = (r >> 4) & 3;
        e[1] = r >> 6;
    } else if (id == 0xC0) {
        for (int i = 0; i < 3; ++i) {
            const auto port = static_cast<uint16_t>(s.chipAccess.base + 0x08 + 3 * i);
            e[i] = (PortRead8(s, port) >> 5) & 3;
        }
    } else if (id != 0) {
        ReadLm78Divisors(s, e);
    }
}

void SetThirdDivisor(System& s, int32_t e2) {
    s.selections.fanDivExp[2] = e2;
    s.selections.fanDiv[2] = DivisorOf(e2);
}

void WriteLm78Divisors(System& s, int32_t e0, int32_t e1, int32_t e2) {
    const int32_t id = s.chip.ChipId;
    ChipWrite(s, 0x47, Byte((e0 & 3) << 4 | e1 << 6));
    if (Family(s) == 0x30) {
        SetThirdDivisor(s, e2);
        ChipWrite(s, 0x4B, Byte((ChipRead(s, 0x4B) & 0x3F) | e2 << 6));
        if (Between(id, 0x33, 0x36)) {
            ChipWrite(
                s, 0x5D,
                Byte((ChipRead(s, 0x5D) & 0x1F) | (e0 & 4) << 3 | (e1 & 4) << 4 | (e2 & 4) << 5));
        }
    } else if (id == 0xB0) {
        ChipWrite(s, 0x4A, Byte((ChipRead(s, 0x4A) & 0x1F) | (e0 & 4) << 3 | (e1 & 4) << 4));
    } else if (id == 0x18) {
        SetThirdDivisor(s, e2);
        ChipWrite(s, 0x56, Byte((ChipRead(s, 0x56) & 0x3F) | e2 << 6));
    }
}

}  // namespace

void ReadFanDivisors(System& s) {
    ChipSelections& sel = s.selections;
    sel.fanDivExp[2] = 1;  // the LM78 kind's third fan has the fixed divisor 2
    ReadDivisorsByChip(s, sel.fanDivExp);
    for (int i = 0; i < 3; ++i)
        sel.fanDiv[i] = DivisorOf(sel.fanDivExp[i]);
}

void WriteFanDivisors(System& s, int32_t e0, int32_t e1, int32_t e2) {
    const int32_t id = s.chip.ChipId;
    if (id == 0x20) {
        ChipWrite(s, 0x05, Byte((ChipRead(s, 0x05) & 0xC0) | (e1 & 3) << 4 | (e0 & 3) << 2));
    } else if (id == 0x90) {
        (void)ChipRead(s, 0x05);  // the chip's own value is read and not used
        ChipWrite(s, 0x05, Byte(e0 << 5 | (e1 & 7) << 2));
        ChipWrite(s, 0x06, Byte(e2 << 5));
    } else if (Family(s) == 0x80) {
        const int32_t keep = ChipRead(s, 0x0F) & 0x07;
        ChipWrite(s, 0x0F, Byte((e0 << 6 | (e1 & 3) << 4) | keep));
    } else if (Family(s) == 0xA0) {
        ChipWrite(s, 0x0B, Byte((e1 & 7) << 3 | (e0 & 7)));
    } else if (id == 0x37) {
        ChipWrite(s, 0x49, Byte((e1 & 7) << 4 | (e0 & 7)));
    } else if (s.chip.SuperIoCode != 0) {
        PortWrite8(s, RuntimePort(s, 0x58), Byte(e1 << 6 | (e0 & 3) << 4));
    } else if (id != 0) {
        WriteLm78Divisors(s, e0, e1, e2);
    }
}

void ReadSensorTypes(System& s, int32_t t[3]) {
    const int32_t id = s.chip.ChipId;
    if (Between(id, 0x33, 0x35)) {
        const int32_t r = ChipRead(s, 0x5D);
        t[0] = Bit(r, 1);
        t[1] = Bit(r, 2);
        t[2] = Bit(r, 3);
    } else if (id == 0x37) {
        const int32_t r = ChipRead(s, 0x53);
        t[0] = (r & 0x03) == 0x03 ? 1 : 0;
        t[1] = (r & 0x0C) == 0x0C ? 1 : 0;
    } else if (Family(s) == 0xA0) {
        const int32_t r = ChipRead(s, 0x51);
        t[0] = 1 - Bit(r, 3);
        t[1] = 1 - Bit(r, 4);
        t[2] = 1 - Bit(r, 5);
    } else if (id == 0xB0) {
        t[0] = Bit(ChipRead(s, 0x4A), 3);
    } else if (id == 0xC0) {
        t[0] = t[1] = t[2] = 0;
    }
}

void WriteSensorTypes(System& s, int32_t t0, int32_t t1, int32_t t2) {
    // A sensor type is a flag: any stored value but 0 is a diode. Taken as 0 or 1,
    // a hand-edited registry value cannot spill into the neighbouring bits.
    t0 = t0 != 0 ? 1 : 0;
    t1 = t1 != 0 ? 1 : 0;
    t2 = t2 != 0 ? 1 : 0;
    const int32_t id = s.chip.ChipId;
    if (Between(id, 0x33, 0x35)) {
        ChipWrite(s, 0x5D, Byte((ChipRead(s, 0x5D) & 0xF1) | t2 << 3 | t1 << 2 | t0 << 1));
        ChipWrite(s, 0x59, Byte(ChipRead(s, 0x59) | 0x70));
    } else if (id == 0x37) {
        ChipWrite(s, 0x53, Byte(t0 * 3 | t1 * 12));
    } else if (Family(s) == 0xA0) {
        const int32_t b = t2 << 2 | t1 << 1 | t0;
        ChipWrite(s, 0x51, Byte((~b & 7) << 3 | b));
    } else if (id == 0xB0) {
        ChipWrite(s, 0x4A, Byte((ChipRead(s, 0x4A) & 0xF7) | t0 << 3));
    } else if (id == 0xC0) {
        s.selections.sensorTypeMem[0] = t0;
        s.selections.sensorTypeMem[1] = t1;
        s.selections.sensorTypeMem[2] = t2;
    }
}

}  // namespace kelvora
