#include "sensors/addon_sensors.h"

#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr unsigned kLm75First = 0x48;
constexpr uint8_t kMax1617Probe[9] = {0x18, 0x19, 0x1A, 0x29, 0x2A, 0x2B, 0x4C, 0x4D, 0x4E};

// Reads whose failure counts as 0.
uint8_t ByteOrZero(System& s, unsigned address, uint8_t command) {
    uint8_t v = 0;
    SmbusTransferByte(s, address, kSmbusRead, command, v);
    return v;
}

uint16_t WordOrZero(System& s, unsigned address, uint8_t command) {
    uint16_t v = 0;
    SmbusTransferWord(s, address, kSmbusRead, command, v);
    return v;
}

int WriteByte(System& s, unsigned address, uint8_t command, uint8_t value) {
    return SmbusTransferByte(s, address, kSmbusWrite, command, value);
}

bool HasBit(int32_t mask, int index) {
    return index >= 0 && index < 31 && (mask >> index) & 1;
}

// The LM75's registers repeat every 8 commands: commands 9 to 11 reach registers 1 to
// 3 again. A device that answers so, with distinct limits, is taken for one.
bool LooksLikeLm75(System& s, unsigned a) {
    const uint8_t c1 = ByteOrZero(s, a, 1);
    const uint16_t h1 = WordOrZero(s, a, 2);
    const uint16_t o1 = WordOrZero(s, a, 3);
    const uint8_t c9 = ByteOrZero(s, a, 9);
    const uint16_t h2 = WordOrZero(s, a, 10);
    const uint16_t o2 = WordOrZero(s, a, 11);
    return c1 == c9 && h1 == h2 && o1 == o2 && h1 != o1;
}

// True when the first of `commands` reads the same as all the others.
bool AllReadAlike(System& s, unsigned a, const uint8_t (&commands)[4], uint8_t& first) {
    first = ByteOrZero(s, a, commands[0]);
    for (int k = 1; k < 4; ++k) {
        if (ByteOrZero(s, a, commands[k]) != first)
            return false;
    }
    return true;
}

// A device whose registers repeat every 8 addresses (an LM75, for one) fails the
// first test; the second wants register 5 distinct from its mirrors at 0x40 steps,
// or present again at 0x25 or 0x65.
bool PassesAliasTests(System& s, unsigned a) {
    static constexpr uint8_t kEvery8[4] = {0x02, 0x0A, 0x12, 0x1A};
    static constexpr uint8_t kEvery40[4] = {0x05, 0x45, 0x85, 0xC5};
    uint8_t r2 = 0;
    if (AllReadAlike(s, a, kEvery8, r2))
        return false;
    uint8_t r5 = 0;
    if (!AllReadAlike(s, a, kEvery40, r5))
        return true;
    if (ByteOrZero(s, a, 0x25) == r5)
        return true;
    return ByteOrZero(s, a, 0x65) == r5;
}

// Maxim parts by device byte; d = 1 sets only the type, 2 to 5 type and channels
// (0 keeps what an earlier part set).
struct MaximRow {
    uint8_t device;
    int32_t type;
    int32_t channels;
};
constexpr MaximRow kMaxim[] = {
    {0x01, 0x11, 0}, {0x02, 0x20, 1}, {0x03, 0x30, 5}, {0x04, 0x12, 0}, {0x05, 0x31, 3},
};

void IdentifyMaxim(System& s, unsigned a) {
    const uint8_t d = ByteOrZero(s, a, 0xFF);
    for (const MaximRow& row : kMaxim) {
        if (row.device != d)
            continue;
        s.addOns.Max1617Type = row.type;
        if (row.channels != 0)
            s.addOns.Max1617Channels = row.channels;
    }
}

// Identification by the manufacturer byte; returns true for the National parts,
// which are told apart after the conversion-rate write.
bool IdentifyMax1617Part(System& s, unsigned a) {
    AddOnSensors& o = s.addOns;
    switch (ByteOrZero(s, a, 0xFE)) {
        case 0x49:
            o.Max1617Type = 0x80;
            return false;
        case 0x41:
            o.Max1617Type = (ByteOrZero(s, a, 0xFF) & 0xF0) == 0x30 ? 0x41 : 0x40;
            return false;
        case 0x23:
            o.Max1617Type = 0x50;
            return false;
        case 0x01:
            o.Max1617Type = 0x60;
            o.Max1617Channels = 4;
            return true;
        case 0x4D:
            IdentifyMaxim(s, a);
            return false;
        default:
            o.Max1617Type = 0x10;
            return false;
    }
}

// An LM84 answers command 4 (its company ID) with 0. The LM83 is compatible with it
// and answers 0 there too, so a part with the LM83's stepping byte (0x03 at 0xFF) is
// taken for an LM83 whatever command 4 reads.
constexpr uint8_t kLm83Stepping = 0x03;

void TellLm84FromLm83(System& s, unsigned a) {
    if (ByteOrZero(s, a, 0xFF) == kLm83Stepping)
        return;
    if (ByteOrZero(s, a, 0x04) != 0)
        return;
    s.addOns.Max1617Type = 0x70;
    s.addOns.Max1617Channels = 2;
}

void ProbeMax1617At(System& s, int i) {
    const unsigned a = s.addOns.Max1617Addresses[i];
    uint8_t local = 0;
    if (!SmbusTransferByte(s, a, kSmbusRead, 0x00, local))
        return;
    if (!PassesAliasTests(s, a))
        return;
    if (!WriteByte(s, a, 0x09, 0x00))
        return;  // configuration: run, interrupts on
    s.addOns.Max1617Mask |= 1 << i;
    const bool national = IdentifyMax1617Part(s, a);
    WriteByte(s, a, 0x0A, 0x02);  // conversion rate
    if (national)
        TellLm84FromLm83(s, a);
}

struct TypeName {
    int32_t type;
    const char* name;
};
constexpr TypeName kMax1617Names[] = {
    {0x10, "MAX1617"}, {0x11, "MAX1617A"}, {0x12, "MAX1619"}, {0x20, "MAX1618"}, {0x21, "MAX1669"},
    {0x30, "MAX1668"}, {0x31, "MAX1805"},  {0x40, "ADM1021"}, {0x41, "ADM1023"}, {0x50, "GL523SM"},
    {0x60, "LM83"},    {0x70, "LM84"},     {0x80, "THMC10"},
};

}  // namespace

void ScanLm75Sensors(System& s) {
    if (!s.smbusHost.present)
        return;
    for (int i = 0; i < 8; ++i) {
        const unsigned a = kLm75First + static_cast<unsigned>(i);
        uint16_t temp = 0;
        if (!SmbusTransferWord(s, a, kSmbusRead, 0x00, temp))
            continue;
        if (!LooksLikeLm75(s, a))
            continue;
        s.addOns.Lm75Mask |= 1 << i;
        WriteByte(s, a, 0x01, 0x00);  // configuration: comparator mode, running
    }
}

void ScanMax1617Sensors(System& s) {
    if (!s.smbusHost.present)
        return;
    for (int i = 0; i < 9; ++i)
        s.addOns.Max1617Addresses[i] = kMax1617Probe[i];
    for (int i = 0; i < 9; ++i)
        ProbeMax1617At(s, i);
}

double ReadLm75Temperature(System& s, int index, uint8_t command) {
    if (!HasBit(s.addOns.Lm75Mask, index))
        return 0.0;
    const uint16_t w = WordOrZero(s, Lm75Address(index), command);
    const auto whole = static_cast<int8_t>(w >> 8);
    return whole + ((w & 0x80) ? 0.5 : 0.0);
}

int8_t ReadMax1617Temperature(System& s, int index, int channel) {
    if (!HasBit(s.addOns.Max1617Mask, index))
        return 0;
    int command = channel;
    if (s.addOns.Max1617Type == 0x20) {
        // The MAX1618 has no local sensor: its one channel is the remote diode.
        command = 0x01;
    } else if (s.addOns.Max1617Type == 0x60) {
        // The LM83 keeps its third and fourth channels at 0x30 and 0x31.
        if (s.addOns.Max1617Channels == 1) {
            command = 1;
        } else if (channel >= 2) {
            command = channel + 0x2E;
        }
    }
    return static_cast<int8_t>(
        ByteOrZero(s, s.addOns.Max1617Addresses[index], static_cast<uint8_t>(command)));
}

int Lm75Present(const System& s, int index) {
    return HasBit(s.addOns.Lm75Mask, index) ? 1 : 0;
}

int Max1617Present(const System& s, int index) {
    return HasBit(s.addOns.Max1617Mask, index) ? 1 : 0;
}

int AnyLm75(const System& s) {
    return s.addOns.Lm75Mask > 0 ? 1 : 0;
}

int AnyMax1617(const System& s) {
    return s.addOns.Max1617Mask > 0 ? 1 : 0;
}

unsigned Lm75Address(int index) {
    return kLm75First | (static_cast<unsigned>(index) & 7);
}

unsigned Max1617Address(const System& s, int index) {
    if (index < 0 || index > 8)
        return 0;
    return s.addOns.Max1617Addresses[index];
}

const char* Max1617Name(const System& s) {
    for (const TypeName& row : kMax1617Names) {
        if (row.type == s.addOns.Max1617Type)
            return row.name;
    }
    return "None";
}

int Max1617ChannelCount(const System& s) {
    return s.addOns.Max1617Channels;
}

}  // namespace kelvora
