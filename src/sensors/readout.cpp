#include "sensors/readout.h"

#include "hw/port_access.h"
#include "sensors/chip_access.h"
#include "sensors/fan_divisors.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr int32_t kClockLm78 = 1350000;
constexpr int32_t kClockGenesys = 480000;  // GL518SM, GL520SM and the PC87366
constexpr int32_t kClockAli = 960000;
constexpr int32_t kClockSmsc = 983000;

// PC87366 voltage-level monitor channel behind each raw voltage slot; slot 6 has none.
constexpr int kPcVoltChannel[9] = {2, 3, 7, 1, 5, 6, -1, 4, 10};

double Signed(uint8_t b) {
    return static_cast<double>(static_cast<int8_t>(b));
}
double Unsigned(uint8_t b) {
    return static_cast<double>(static_cast<int>(b));
}
int32_t Family(const System& s) {
    return s.chip.ChipId & 0xF0;
}
int Clamp3(int32_t n) {
    return n < 0 ? 0 : (n > 3 ? 3 : n);
}

// --- raw readout, by access method ---

void ReadIsaAutoIncrement(System& s) {
    ChipRaw& r = s.raw;
    const auto base = static_cast<uint16_t>(s.chipAccess.base);
    // One index write into the 0x60 mirror: each data read advances the index.
    PortWrite8(s, static_cast<uint16_t>(base + 5), 0x60);
    const auto data = static_cast<uint16_t>(base + 6);
    for (int i = 0; i < 7; ++i)
        r.rawVolt[i] = PortRead8(s, data);
    r.rawTemp[0] = PortRead8(s, data);
    for (int i = 0; i < 3; ++i)
        r.rawFan[i] = PortRead8(s, data);
    if (s.chip.ChipId == 0x61)
        r.rawTemp[0] = r.rawVolt[4];
}

void ReadIsaSisFamily(System& s) {
    ChipRaw& r = s.raw;
    for (int i = 0; i < 9; ++i)
        r.rawVolt[i] = ChipRead(s, static_cast<uint8_t>(0x20 + i));
    for (int i = 0; i < 3; ++i)
        r.rawTemp[i] = ChipRead(s, static_cast<uint8_t>(0x29 + i));
    for (int i = 0; i < 3; ++i)
        r.rawFan[i] = ChipRead(s, static_cast<uint8_t>(0x0D + i));
}

void ReadSmbusGenesys(System& s) {
    ChipRaw& r = s.raw;
    r.rawVolt[1] = ChipRead(s, 0x0D);
    r.rawVolt[2] = ChipRead(s, 0x14);
    r.rawVolt[3] = ChipRead(s, 0x15);
    r.rawVolt[4] = ChipRead(s, 0x13);
    r.rawTemp[0] = ChipRead(s, 0x04);
    if (s.chip.ChipId == 0x88) {
        // Register 0x0E is the second temperature, or the VIN4 input when bit 4 of
        // 0x03 chose that mode at set-up: the profile then has one temperature and
        // shows slot 5 as -12V.
        uint8_t& vin4OrTemp2 = s.profile.tempCount == 1 ? r.rawVolt[5] : r.rawTemp[1];
        vin4OrTemp2 = ChipRead(s, 0x0E);
    }
    // Both fan counts travel in one word; a failed read gives 0 (no fan) for both.
    uint16_t w = 0;
    if (SmbusTransferWord(s, static_cast<unsigned>(s.chipAccess.base), kSmbusRead, 0x07, w) == 0)
        w = 0;
    r.rawFan[0] = static_cast<uint8_t>(w >> 8);
    r.rawFan[1] = static_cast<uint8_t>(w & 0xFF);
}

// The VIA monitor's register layout, through any byte reader.
template <typename Reader>
void ReadViaLayout(System& s, Reader read) {
    ChipRaw& r = s.raw;
    for (int i = 0; i < 5; ++i)
        r.rawVolt[i] = read(0x22 + i);
    for (int i = 0; i < 2; ++i)
        r.rawFan[i] = read(0x29 + i);
    r.rawTemp[0] = read(0x20);
    r.rawTemp[1] = read(0x21);
    r.rawTemp[2] = read(0x1F);
}

void ReadSmbusCommon(System& s) {
    ChipRaw& r = s.raw;
    for (int i = 0; i < 7; ++i)
        r.rawVolt[i] = ChipRead(s, static_cast<uint8_t>(0x20 + i));
    r.rawTemp[0] = ChipRead(s, 0x27);
    for (int i = 0; i < 3; ++i)
        r.rawFan[i] = ChipRead(s, static_cast<uint8_t>(0x28 + i));
}

void SmbusAdjustments(System& s) {
    ChipRaw& r = s.raw;
    switch (s.chip.ChipId) {
        case 0x50:
            r.rawTemp[1] = r.rawVolt[6];
            r.rawTemp[2] = r.rawVolt[0];
            break;
        case 0x58:
            r.rawTemp[1] = r.rawVolt[6];
            break;
        case 0x90:
            r.rawTemp[1] = r.rawVolt[6];
            r.rawTemp[2] = r.rawVolt[1];
            break;
        case 0xB0:
            r.rawTemp[1] = ChipRead(s, 0x4E);
            break;
        default:
            break;
    }
}

uint8_t PcChannel(System& s, int32_t blockBase, int channel) {
    PortWrite8(s, static_cast<uint16_t>(blockBase + 0x09), static_cast<uint8_t>(channel));
    return PortRead8(s, static_cast<uint16_t>(blockBase + 0x0B));
}

void ReadPc87366(System& s) {
    ChipRaw& r = s.raw;
    const ChipAccess& a = s.chipAccess;
    for (int slot = 0; slot < 9; ++slot) {
        if (kPcVoltChannel[slot] >= 0)
            r.rawVolt[slot] = PcChannel(s, a.voltBase, kPcVoltChannel[slot]);
    }
    for (int i = 0; i < 3; ++i)
        r.rawFan[i] = PortRead8(s, static_cast<uint16_t>(a.base + 7 + 3 * i));
    for (int i = 0; i < 3; ++i) {
        // A diode is read from the temperature block, a thermistor from the voltage block.
        r.rawTemp[i] = s.selections.sensorTypeMem[i] != 0 ? PcChannel(s, a.tempBase, i)
                                                          : PcChannel(s, a.voltBase, 11 + i);
    }
}

void CommonTail(System& s) {
    ChipRaw& r = s.raw;
    const int32_t id = s.chip.ChipId;
    if (id == 0x33 || id == 0x34 || id == 0x36) {
        ChipWrite(s, 0x4E, 5);
        r.rawVolt[7] = ChipRead(s, 0x50);
        r.rawVolt[8] = ChipRead(s, 0x51);
        ChipWrite(s, 0x4E, 0);
    } else if (id == 0x18) {
        r.rawTemp[1] = r.rawVolt[4];
        r.rawTemp[2] = r.rawVolt[5];
    } else if (s.chip.SuperIoCode != 0) {
        const auto rt = static_cast<uint16_t>(s.chipAccess.sioRuntimeBase);
        r.rawFan[0] = PortRead8(s, static_cast<uint16_t>(rt + 0x59));
        r.rawFan[1] = PortRead8(s, static_cast<uint16_t>(rt + 0x5A));
    }
}

// --- conversion ---

void ConvertVolts(System& s) {
    const ChipRaw& r = s.raw;
    const ChipProfile& p = s.profile;
    double* v = s.values.volt;
    const int32_t id = s.chip.ChipId;
    if (id == 0x70) {
        for (int i = 0; i < 5; ++i)
            v[i] = (25 * static_cast<int>(r.rawVolt[i]) + 133) * p.scale[i];
    } else if (Family(s) == 0x60) {
        v[1] = Unsigned(r.rawVolt[3]) * p.scale[1];
        v[2] = Unsigned(r.rawVolt[2]) * p.scale[2];
        v[3] = Unsigned(r.rawVolt[1]) * p.scale[3];
        v[4] = Unsigned(r.rawVolt[0]) * p.scale[4];
    } else if (id == 0xB0) {
        v[0] = (static_cast<int>(r.rawVolt[2]) + 2) * p.scale[0];
        v[2] = (static_cast<int>(r.rawVolt[0]) + 2) * p.scale[2];
        v[3] = (static_cast<int>(r.rawVolt[3]) + 2) * p.scale[3];
        v[4] = (static_cast<int>(r.rawVolt[1]) + 2) * p.scale[4];
    } else if (id == 0x90) {
        for (int i : {0, 1, 2, 4, 5})
            v[i] = (static_cast<int>(r.rawVolt[i]) + 3) * p.scale[i];
        v[3] = (static_cast<int>(r.rawVolt[3]) - 3) * p.scale[3];
        v[5] = v[5] - p.negRef1 * 2.57;
    } else {
        for (int i = 0; i < 7; ++i)
            v[i] = Unsigned(r.rawVolt[i]) * p.scale[i];
    }
}

void ConvertChipTemps(System& s) {
    const int32_t id = s.chip.ChipId;
    if (id == 0x70) {
        for (int i = 0; i < 3; ++i)
            s.values.temp[i] = ViaTempFromRaw(s.raw.rawTemp[i]);
    } else if (Family(s) == 0x60) {
        s.values.temp[0] = (8792 + 140 * static_cast<int>(static_cast<int8_t>(s.raw.rawTemp[0]))) *
                           0.005927682276229995;
    } else {
        for (int i = 0; i < Clamp3(s.profile.tempCount); ++i)
            s.values.temp[i] = Signed(s.raw.rawTemp[i]);
    }
}

// Temperature from a byte and a half-degree flag byte (bit 7).
double HalfDegrees(uint8_t whole, uint8_t flags) {
    return Signed(whole) + ((flags & 0x80) != 0 ? 0.5 : 0.0);
}

void WinbondExtraTemps(System& s) {
    if (s.chipAccess.method == 1) {
        for (int i = 1; i <= 2; ++i) {
            ChipWrite(s, 0x4E, static_cast<uint8_t>(i));
            const uint8_t whole = ChipRead(s, 0x50);
            s.values.temp[i] = HalfDegrees(whole, ChipRead(s, 0x51));
        }
        ChipWrite(s, 0x4E, 0);
        return;
    }
    const int32_t subs[2] = {s.chipAccess.subAddr1, s.chipAccess.subAddr2};
    for (int i = 1; i <= 2; ++i) {
        uint16_t w = 0;
        // A sub-client that does not answer reads 0 degrees.
        if (SmbusTransferWord(s, static_cast<unsigned>(subs[i - 1]), kSmbusRead, 0x00, w) == 0) {
            s.values.temp[i] = 0.0;
            continue;
        }
        s.values.temp[i] =
            HalfDegrees(static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF));
    }
}

void ChipAdditions(System& s) {
    const ChipRaw& r = s.raw;
    const ChipProfile& p = s.profile;
    double* v = s.values.volt;
    double* t = s.values.temp;
    const int32_t id = s.chip.ChipId;
    if (id == 0x34) {
        v[7] = Unsigned(r.rawVolt[7]) * p.scale[3];
        v[8] = Unsigned(r.rawVolt[8]) * 0.016;
    } else if (id == 0x33 || id == 0x36) {
        v[7] = Unsigned(r.rawVolt[7]) * 0.024242424242424242;
        v[8] = Unsigned(r.rawVolt[8]) * 0.016;
    }
    if (Family(s) == 0x30) {
        if (id >= 0x32) {
            v[5] = v[5] - p.negRef1 * 3.6;
            v[6] = v[6] - p.negRef2 * 3.6;
        }
        WinbondExtraTemps(s);
    } else if (id == 0x20) {
        v[5] = v[5] - p.negRef1 * 5;
        v[6] = v[6] - p.negRef2 * 5;
        if ((ChipRead(s, 0x06) & 0x80) != 0)
            t[0] = t[0] + 0.5;
    } else if (id == 0x40 || id == 0x50) {
        v[6] = Unsigned(r.rawVolt[5]) * p.scale[6] - p.negRef1 * 5;
        if (id == 0x40 && (ChipRead(s, 0x4B) & 0x80) != 0)
            t[0] = t[0] + 0.5;
    } else if (Family(s) == 0xA0) {
        if (id == 0xA1)
            v[5] = v[5] - p.negRef1 * 4.096;
        v[6] = v[6] - p.negRef2 * 4.096;
        v[7] = Unsigned(r.rawVolt[7]) * p.scale[3];
        v[8] = Unsigned(r.rawVolt[8]) * 0.016;
    } else if (Family(s) == 0xC0) {
        v[5] = v[5] + 3.3;
        v[7] = Unsigned(r.rawVolt[7]) * 1.235 * 0.014929687500000002;
        v[8] = Unsigned(r.rawVolt[8]) * 1.235 * 0.018662109375;
    }
}

void GenesysTemps(System& s) {
    const ChipRaw& r = s.raw;
    if (s.chip.ChipId == 0x80) {
        s.values.temp[0] = static_cast<int>(r.rawTemp[0]) - 119;
    } else if (s.chip.ChipId == 0x88) {
        s.values.volt[5] = s.values.volt[5] - s.profile.negRef1 * 5;
        s.values.temp[0] = static_cast<int>(r.rawTemp[0]) - 130;
        s.values.temp[1] = static_cast<int>(r.rawTemp[1]) - 130;
    }
}

void ConvertFans(System& s, int32_t clock) {
    for (int i = 0; i < Clamp3(s.profile.fanCount); ++i)
        s.values.rpm[i] = FanRpm(s, i, clock);
}

void ConvertFansByChip(System& s) {
    if (s.chip.SuperIoCode != 0) {
        const auto rt = static_cast<uint16_t>(s.chipAccess.sioRuntimeBase);
        for (int i = 0; i < Clamp3(s.profile.fanCount); ++i) {
            // The runtime block's preload register is added to the computed speed.
            s.values.rpm[i] =
                PortRead8(s, static_cast<uint16_t>(rt + 0x5B + i)) + FanRpm(s, i, kClockSmsc);
        }
    } else if (Family(s) == 0xC0) {
        ConvertFans(s, kClockGenesys);
    } else if (Family(s) == 0xB0) {
        ConvertFans(s, kClockAli);
    } else {
        ConvertFans(s, kClockLm78);
    }
}

void ReadThermalOnlyChip(System& s) {
    s.values.temp[0] = Signed(ChipRead(s, 0x27));
    s.values.temp[1] = Signed(ChipRead(s, 0x26));
    if (s.profile.tempCount == 3)
        s.values.temp[2] = Signed(ChipRead(s, 0x20));
}

// The fans an SMSC Super-I/O counts beside a chip that has none of its own.
void ReadSuperIoFans(System& s) {
    if (s.chip.SuperIoCode == 0)
        return;
    ReadFanDivisors(s);
    const auto rt = static_cast<uint16_t>(s.chipAccess.sioRuntimeBase);
    s.raw.rawFan[0] = PortRead8(s, static_cast<uint16_t>(rt + 0x59));
    s.raw.rawFan[1] = PortRead8(s, static_cast<uint16_t>(rt + 0x5A));
    ConvertFansByChip(s);
}

// The ISA index/data pair is shared with other monitoring programs while a cycle runs.
NamedMutex* IsaBracket(System& s) {
    return s.chipAccess.method == 1 ? s.chipAccess.isaMutex.get() : nullptr;
}

}  // namespace

int32_t FanRpm(const System& s, int index, int32_t clock) {
    const int count = s.raw.rawFan[index];
    const int32_t div = s.selections.fanDiv[index];
    if (count == 0 || count == 255 || div <= 0)
        return 0;
    return clock / (count * div);
}

double ViaTempFromRaw(uint8_t raw) {
    const double r = Unsigned(raw);
    if (raw < 169)
        return r * 0.427 - 32.08;
    if (raw <= 202)
        return r * 0.582 - 58.16;
    return r * 0.924 - 127.33;
}

void ReadRawRegisters(System& s) {
    const int32_t id = s.chip.ChipId;
    switch (s.chipAccess.method) {
        case 1:
            if (Family(s) == 0xA0) {
                ReadIsaSisFamily(s);
                return;
            }
            ReadIsaAutoIncrement(s);
            break;
        case 2:
            // The SiS950 and IT8712F keep their own register map on the SMBus too.
            if (Family(s) == 0xA0) {
                ReadIsaSisFamily(s);
                return;
            }
            if (id == 0x70) {
                ReadViaLayout(s, [&](int reg) { return ChipRead(s, static_cast<uint8_t>(reg)); });
                return;
            }
            if (Family(s) == 0x80) {
                ReadSmbusGenesys(s);
            } else {
                ReadSmbusCommon(s);
            }
            SmbusAdjustments(s);
            break;
        case 3: {
            const int32_t base = s.chipAccess.base;
            ReadViaLayout(s,
                          [&](int reg) { return PortRead8(s, static_cast<uint16_t>(base + reg)); });
            return;
        }
        case 4:
            ReadPc87366(s);
            break;
        default:
            break;
    }
    CommonTail(s);
}

void ReadChip(System& s) {
    const int32_t id = s.chip.ChipId;
    if (id == 0 && s.chip.SuperIoCode == 0)
        return;
    // The 0xD0 family (the ADM1028 included) has temperatures only, read directly;
    // an SMSC Super-I/O beside it supplies the fans.
    if (Family(s) == 0xD0) {
        ReadThermalOnlyChip(s);
        ReadSuperIoFans(s);
        return;
    }
    NamedMutex* isa = IsaBracket(s);
    if (isa != nullptr)
        isa->Wait();
    ReadFanDivisors(s);
    ReadRawRegisters(s);
    ConvertVolts(s);
    if (Family(s) == 0x80) {
        GenesysTemps(s);
        if (isa != nullptr)
            isa->Release();
        ConvertFans(s, kClockGenesys);
        return;
    }
    ConvertChipTemps(s);
    if (id != 0x70)
        ChipAdditions(s);
    if (isa != nullptr)
        isa->Release();
    ConvertFansByChip(s);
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
