#include "sensors/addon_sensors.h"

#include "sensors/addon_codes.h"
#include "sensors/conversions.h"
#include "smbus/transactions.h"
#include "system.h"

namespace kelvora {

namespace {

constexpr unsigned kLm75First = 0x48;
constexpr uint8_t kMax1617Probe[9] = {0x18, 0x19, 0x1A, 0x29, 0x2A, 0x2B, 0x4C, 0x4D, 0x4E};

// Reads whose failure counts as 0: a failed read leaves the 0 in place.
uint8_t ByteOrZero(System& s, unsigned address, uint8_t command) {
    uint8_t v = 0;
    (void)SmbusTransferByte(s, address, kSmbusRead, command, v);
    return v;
}

uint16_t WordOrZero(System& s, unsigned address, uint8_t command) {
    uint16_t v = 0;
    (void)SmbusTransferWord(s, address, kSmbusRead, command, v);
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
    using namespace lm75_cmd;
    const uint8_t c1 = ByteOrZero(s, a, kConfiguration);
    const uint16_t h1 = WordOrZero(s, a, kHysteresis);
    const uint16_t o1 = WordOrZero(s, a, kOverTemperature);
    const uint8_t c9 = ByteOrZero(s, a, kRepeat + kConfiguration);
    const uint16_t h2 = WordOrZero(s, a, kRepeat + kHysteresis);
    const uint16_t o2 = WordOrZero(s, a, kRepeat + kOverTemperature);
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
    {0x01, max1617_type::kMax1617A, 0}, {0x02, max1617_type::kMax1618, 1},
    {0x03, max1617_type::kMax1668, 5},  {0x04, max1617_type::kMax1619, 0},
    {0x05, max1617_type::kMax1805, 3},
};

void IdentifyMaxim(System& s, unsigned a) {
    const uint8_t d = ByteOrZero(s, a, max1617_cmd::kDevice);
    for (const MaximRow& row : kMaxim) {
        if (row.device != d)
            continue;
        s.addOns.Max1617Type = row.type;
        if (row.channels != 0)
            s.addOns.Max1617Channels = row.channels;
    }
}

// What the manufacturer byte decides: the type, a channel count (0 keeps the one an
// earlier part set), and which parts read their device byte or are told from the LM84.
struct MakerRow {
    enum class Then : uint8_t { Nothing, AdmDeviceNibble, MaximDevice, Lm84Test };
    uint8_t maker;
    int32_t type;
    int32_t channels;
    Then then;
};
constexpr MakerRow kMakers[] = {
    {max1617_maker::kTelcom, max1617_type::kThmc10, 0, MakerRow::Then::Nothing},
    {max1617_maker::kAnalogDevices, max1617_type::kAdm1021, 0, MakerRow::Then::AdmDeviceNibble},
    {max1617_maker::kGenesys, max1617_type::kGl523sm, 0, MakerRow::Then::Nothing},
    {max1617_maker::kNational, max1617_type::kLm83, 4, MakerRow::Then::Lm84Test},
    {max1617_maker::kMaxim, max1617_type::kNone, 0, MakerRow::Then::MaximDevice},
};

// Identification by the manufacturer byte; returns true for the National parts,
// which are told apart after the conversion-rate write.
bool IdentifyMax1617Part(System& s, unsigned a) {
    AddOnSensors& o = s.addOns;
    const uint8_t maker = ByteOrZero(s, a, max1617_cmd::kManufacturer);
    for (const MakerRow& row : kMakers) {
        if (row.maker != maker)
            continue;
        switch (row.then) {
            case MakerRow::Then::MaximDevice:
                IdentifyMaxim(s, a);
                return false;
            case MakerRow::Then::AdmDeviceNibble:
                // A device byte of 0x3x is the ADM1023.
                o.Max1617Type = (ByteOrZero(s, a, max1617_cmd::kDevice) & 0xF0) == 0x30
                                    ? max1617_type::kAdm1023
                                    : row.type;
                return false;
            case MakerRow::Then::Nothing:
            case MakerRow::Then::Lm84Test:
                break;
        }
        o.Max1617Type = row.type;
        if (row.channels != 0)
            o.Max1617Channels = row.channels;
        return row.then == MakerRow::Then::Lm84Test;
    }
    o.Max1617Type = max1617_type::kMax1617;  // any other manufacturer
    return false;
}

// An LM84 answers command 4 (its company ID) with 0. The LM83 is compatible with it
// and answers 0 there too, so a part with the LM83's stepping byte (0x03 at 0xFF) is
// taken for an LM83 whatever command 4 reads.
void TellLm84FromLm83(System& s, unsigned a) {
    if (ByteOrZero(s, a, max1617_cmd::kDevice) == max1617_cmd::kLm83Stepping)
        return;
    if (ByteOrZero(s, a, max1617_cmd::kLm84CompanyId) != 0)
        return;
    s.addOns.Max1617Type = max1617_type::kLm84;
    s.addOns.Max1617Channels = 2;
}

void ProbeMax1617At(System& s, int i) {
    const unsigned a = s.addOns.Max1617Addresses[i];
    uint8_t local = 0;
    if (!SmbusTransferByte(s, a, kSmbusRead, max1617_cmd::kLocal, local))
        return;
    if (!PassesAliasTests(s, a))
        return;
    if (!WriteByte(s, a, max1617_cmd::kWriteConfiguration, 0x00))
        return;  // configuration: run, interrupts on
    s.addOns.Max1617Mask |= 1 << i;
    const bool national = IdentifyMax1617Part(s, a);
    // The conversion rate 2 (a conversion every 4 s); the result is not examined.
    (void)WriteByte(s, a, max1617_cmd::kWriteConversionRate, 0x02);
    if (national)
        TellLm84FromLm83(s, a);
}

struct TypeName {
    int32_t type;
    const char* name;
};
constexpr TypeName kMax1617Names[] = {
    {max1617_type::kMax1617, "MAX1617"}, {max1617_type::kMax1617A, "MAX1617A"},
    {max1617_type::kMax1619, "MAX1619"}, {max1617_type::kMax1618, "MAX1618"},
    {max1617_type::kMax1669, "MAX1669"}, {max1617_type::kMax1668, "MAX1668"},
    {max1617_type::kMax1805, "MAX1805"}, {max1617_type::kAdm1021, "ADM1021"},
    {max1617_type::kAdm1023, "ADM1023"}, {max1617_type::kGl523sm, "GL523SM"},
    {max1617_type::kLm83, "LM83"},       {max1617_type::kLm84, "LM84"},
    {max1617_type::kThmc10, "THMC10"},
};

// The command that reads a channel: the channel's number, but the MAX1618 has no
// local sensor (its one channel is the remote diode) and the LM83 keeps its third and
// fourth channels at 0x30 and 0x31 (and reads its remote sensor when a later part left
// one channel).
uint8_t ChannelCommand(const AddOnSensors& o, int channel) {
    if (o.Max1617Type == max1617_type::kMax1618)
        return max1617_cmd::kRemote;
    if (o.Max1617Type == max1617_type::kLm83) {
        if (o.Max1617Channels == 1)
            return max1617_cmd::kRemote;
        if (channel >= 2)
            return static_cast<uint8_t>(max1617_cmd::kLm83Remote3 + channel - 2);
    }
    return static_cast<uint8_t>(channel);
}

}  // namespace

void ScanLm75Sensors(System& s) {
    if (!s.smbusHost.present)
        return;
    for (int i = 0; i < 8; ++i) {
        const unsigned a = kLm75First + static_cast<unsigned>(i);
        uint16_t temp = 0;
        if (!SmbusTransferWord(s, a, kSmbusRead, lm75_cmd::kTemperature, temp))
            continue;
        if (!LooksLikeLm75(s, a))
            continue;
        s.addOns.Lm75Mask |= 1 << i;
        // Configuration 0: comparator mode, running; the result is not examined.
        (void)WriteByte(s, a, lm75_cmd::kConfiguration, 0x00);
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
    return DegreesWithHalf(static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF));
}

int8_t ReadMax1617Temperature(System& s, int index, int channel) {
    if (!HasBit(s.addOns.Max1617Mask, index))
        return 0;
    return static_cast<int8_t>(
        ByteOrZero(s, s.addOns.Max1617Addresses[index], ChannelCommand(s.addOns, channel)));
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
