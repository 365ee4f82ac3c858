#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "sensors/chip_registers.h"
#include "sensors/chip_state.h"
#include "sensors/conversions.h"

// What the program knows of one monitor chip, as data: which registers feed which
// raw bytes on each access path, how the bytes become volts, degrees and rpm, where
// the fan divisors and sensor types sit, and the profile the set-up applies. The
// readout, the divisor and sensor-type code and the profile set-up walk these rows.
namespace kelvora {

// A raw byte of ChipRaw.
enum class RawKind : uint8_t { Volt, Temp, Fan };
struct RawSlot {
    RawKind kind;
    uint8_t index;
};
constexpr RawSlot VoltSlot(uint8_t i) {
    return {RawKind::Volt, i};
}
constexpr RawSlot TempSlot(uint8_t i) {
    return {RawKind::Temp, i};
}
constexpr RawSlot FanSlot(uint8_t i) {
    return {RawKind::Fan, i};
}

// One step of a read: a register into a raw byte, a copy of a byte already read, the
// fan word of the Genesys parts, or a register that feeds one byte while the profile
// has two temperatures and another while it has one (the GL520SM's 0x0E).
struct RawStep {
    enum class Op : uint8_t { Register, Copy, FanWord, RegisterByTempCount };
    Op op;
    RawSlot to;
    uint8_t reg = 0;
    // Copy: the byte copied; FanWord: the second fan's byte (the word's low byte);
    // RegisterByTempCount: the byte fed while the profile has one temperature.
    RawSlot from = {};
};
constexpr RawStep Read(RawSlot to, uint8_t reg) {
    return {RawStep::Op::Register, to, reg, {}};
}
constexpr RawStep Copy(RawSlot to, RawSlot from) {
    return {RawStep::Op::Copy, to, 0, from};
}

// How the raw bytes are fetched on one access path.
struct ReadLayout {
    std::span<const RawStep> values;
    // Over ISA: the values are consecutive registers fetched through the auto-increment
    // mirror with one index write.
    bool autoIncrement = false;
    std::span<const RawStep> adjustments = {};  // after the values
    bool commonTail = true;  // the banked readings, tail copies or Super-I/O fans follow
};

// A bank of registers read after the values (the Winbond +5VSB and VBAT readings).
struct BankedReads {
    uint8_t bank = 0;
    std::span<const RawStep> steps = {};
};

// The PC87366's three blocks: voltage channels behind a channel select, fan counts at
// fixed offsets, temperatures from the temperature block (diode) or the voltage
// block's thermistor channels.
struct VoltChannel {
    uint8_t slot;
    uint8_t channel;
};
struct BlockLayout {
    std::span<const VoltChannel> volts;
};

// A converted voltage slot: its raw byte plus `countOffset` counts (or the
// VT82C686A's scaled counts), times the profile's factor `scale` or the fixed factor,
// first times `reference` where the part measures against one.
inline constexpr int8_t kFixedFactor = -1;
struct VoltFormula {
    uint8_t slot;
    uint8_t raw;
    int8_t scale = kFixedFactor;
    double factor = 0.0;
    int8_t countOffset = 0;
    bool vt82c686aCounts = false;
    double reference = 0.0;
};

// A correction to a converted slot: a multiple of the profile's negRef1 or negRef2
// taken away (the negative rails read through positive dividers), or volts added.
struct RailCorrection {
    enum class Op : uint8_t { SubtractNegRef1, SubtractNegRef2, AddVolts };
    uint8_t slot;
    Op op;
    double value;
};

// How the temperature bytes become degrees; `inputs` 0 means the profile's tempCount.
struct TempRule {
    enum class Form : uint8_t { SignedByte, Vt82c686aCurve, Sis5595Diode, OffsetCounts };
    Form form = Form::SignedByte;
    int16_t offsetCounts = 0;
    uint8_t inputs = 0;
};

// One register or port of the fan divisors and the exponent bits it holds: the low
// bits of a fan's exponent (`(value >> shift) & mask`) and bit 2 of an exponent in a
// register bit of its own.
struct ExponentBits {
    uint8_t fan;
    uint8_t shift;
    uint8_t mask;
};
struct ExponentHighBit {
    uint8_t fan;
    uint8_t bit;
};
inline constexpr int16_t kNoReadBack = -1;
struct DivisorRegister {
    uint8_t reg;
    std::span<const ExponentBits> bits = {};
    std::span<const ExponentHighBit> highBits = {};
    int16_t keep = kNoReadBack;  // writes: bits kept from a read first, or no read
};
struct DivisorLayout {
    enum class Place : uint8_t { ChipRegisters, FanBlockPorts, RuntimePorts };
    Place place = Place::ChipRegisters;
    std::span<const DivisorRegister> reads = {};   // in the order they are read
    std::span<const DivisorRegister> writes = {};  // in the order they are written
    // The write sets fan 3's exponent in memory too (its divisor has a field of its own).
    bool storesThirdExponent = false;
    // The layout comes before an SMSC Super-I/O's in the order the chips are tried.
    bool beforeSuperIo = false;
};

// Where a chip keeps its temperature sensor types (diode 1, thermistor 0).
struct SensorTypeLayout {
    enum class Encoding : uint8_t {
        FlagBits,            // one bit per input from `firstBit`, set for a diode
        BitPairs,            // two bits per input, both set for a diode
        DiodeAndThermistor,  // bits 0-2 diode mode, bits 3-5 thermistor mode
        Memory,              // kept by the program (the PC87366 reads by it)
    };
    Encoding encoding;
    uint8_t reg = 0;
    uint8_t firstBit = 0;
    uint8_t inputs = 0;
    int16_t keep = kNoReadBack;  // writes: bits kept from a read first
    uint8_t orReg = 0;           // a register given `orBits` after the write (0: none)
    uint8_t orBits = 0;
};

// The register write that starts the chip's monitoring, keeping the bits in `keep`.
struct StartWrite {
    uint8_t reg;
    uint8_t value;
    uint8_t keep = 0;
};

// The profile: counts, slots, scale factors and what set-up reads.
struct ProfileCounts {
    int32_t voltCount, tempCount, fanCount, fanDivisorCount, maxDivisorIndex, sensorTypeCount,
        has12V;
};
// Slots shown as channels 0, 1, 2, 6, 7 and 8; -1 for no such channel.
struct ProfileSlots {
    int32_t vccp1, vccp2, alt, minus5, minus12, vbat;
};
// A profile field that one bit of the profile's condition register decides.
struct BitRule {
    uint8_t mask;
    int32_t ChipProfile::*field;
    int32_t ifSet;
    int32_t ifClear;
};
// Volts per count for slots 0 to 6 and the two negative-rail references; an empty
// entry keeps the default.
struct ProfileScales {
    std::optional<double> scale[7];
    std::optional<double> negRef1;
    std::optional<double> negRef2;
};
// A register the set-up reads into ChipRevision or ChipCompanyId.
struct IdentityRead {
    enum class Field : uint8_t { Revision, Company };
    Field field;
    uint8_t reg;
    uint8_t mask = 0xFF;
    bool superIo = false;  // a Super-I/O configuration register
};
// A code the chip becomes when its stepping's high nibble is `stepping`.
struct SteppingVariant {
    uint8_t stepping = 0;
    int32_t code = 0;
};
struct ProfileRow {
    bool known = false;              // false: the defaults stay
    ProfileCounts counts = {};       // where a count hangs on a bit, its value with the bit clear
    ProfileSlots slots = {};         // likewise
    int16_t conditionRegister = -1;  // -1 when no field hangs on a register bit
    std::span<const BitRule> rules = {};
    std::span<const IdentityRead> identity = {};
    ProfileScales scales = {};
    SteppingVariant variant = {};
};

// The LM78's way, which every chip follows where its row says nothing else: the
// eleven value registers, plain volts per count, signed degrees, divisors in 0x47, and
// monitoring started by bit 0 of the configuration register.
inline constexpr RawStep kLm78Values[] = {
    Read(VoltSlot(0), lm78::kIn0 + 0), Read(VoltSlot(1), lm78::kIn0 + 1),
    Read(VoltSlot(2), lm78::kIn0 + 2), Read(VoltSlot(3), lm78::kIn0 + 3),
    Read(VoltSlot(4), lm78::kIn0 + 4), Read(VoltSlot(5), lm78::kIn0 + 5),
    Read(VoltSlot(6), lm78::kIn0 + 6), Read(TempSlot(0), lm78::kTemperature),
    Read(FanSlot(0), lm78::kFan1 + 0), Read(FanSlot(1), lm78::kFan1 + 1),
    Read(FanSlot(2), lm78::kFan1 + 2),
};
inline constexpr ReadLayout kLm78OverIsa = {.values = kLm78Values, .autoIncrement = true};
inline constexpr ReadLayout kLm78OverSmbus = {.values = kLm78Values};

inline constexpr VoltFormula kPlainVolts[] = {
    {.slot = 0, .raw = 0, .scale = 0}, {.slot = 1, .raw = 1, .scale = 1},
    {.slot = 2, .raw = 2, .scale = 2}, {.slot = 3, .raw = 3, .scale = 3},
    {.slot = 4, .raw = 4, .scale = 4}, {.slot = 5, .raw = 5, .scale = 5},
    {.slot = 6, .raw = 6, .scale = 6},
};

inline constexpr ExponentBits kLm78DivisorBits[] = {{.fan = 0, .shift = 4, .mask = 3},
                                                    {.fan = 1, .shift = 6, .mask = 3}};
inline constexpr DivisorRegister kLm78DivisorRegister[] = {
    {.reg = lm78::kFanDivisor, .bits = kLm78DivisorBits}};
inline constexpr DivisorLayout kLm78Divisors = {.reads = kLm78DivisorRegister,
                                                .writes = kLm78DivisorRegister};

inline constexpr StartWrite kLm78Start = {.reg = lm78::kConfiguration, .value = 0x01};

struct ChipDescriptor {
    int32_t code;
    // The raw readout, by access method; null reads nothing but the common tail.
    const ReadLayout* overIsa = &kLm78OverIsa;
    const ReadLayout* overSmbus = &kLm78OverSmbus;
    const ReadLayout* overWindow = nullptr;
    const BlockLayout* overBlocks = nullptr;
    BankedReads bankedReads = {};
    std::span<const RawStep> tailCopies = {};
    // Parts with temperatures only: the registers read as signed degrees, directly.
    std::span<const uint8_t> directTemperatures = {};
    // Conversion.
    std::span<const VoltFormula> volts = kPlainVolts;
    TempRule temps = {};
    std::span<const VoltFormula> extraRails = {};
    std::span<const RailCorrection> corrections = {};
    uint8_t halfDegreeRegister = 0;   // bit 7 adds half a degree to temperature 1; 0: none
    bool bankedTemperatures = false;  // temperatures 2 and 3 in banks 1 and 2 or at sub-clients
    int32_t fanClock = kLm78FanClock;
    // Fan divisors and sensor types.
    const DivisorLayout* divisors = &kLm78Divisors;
    const SensorTypeLayout* sensorTypes = nullptr;
    // Set-up.
    ProfileRow profile = {};
    int16_t subClientRegister = -1;  // -1: no sub-clients
    std::optional<StartWrite> start = kLm78Start;
    const char* altVoltLabel = "+2.5V";
};

// The row of a chip code; a code without one gets the LM78 kind's row, which carries
// no profile.
[[nodiscard]] const ChipDescriptor& DescriptorOf(int32_t chipId);

// The fan divisors of an SMSC Super-I/O's runtime block.
[[nodiscard]] const DivisorLayout& SuperIoDivisors();

}  // namespace kelvora
