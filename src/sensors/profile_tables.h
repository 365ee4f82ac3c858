#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "sensors/chip_state.h"

namespace kelvora {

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

// Which registers give ChipRevision and ChipCompanyId, in the order they are read.
enum class IdentityReads {
    kNone,
    kCompanyThenRevisionLow,  // company 0x3E, then revision 0x3F & 0x0F
    kRevision3F,              // revision 0x3F
    kRevision01,              // revision 0x01
    kRevisionSio27,           // revision in Super-I/O configuration register 0x27
    kRevisionThenCompany,     // revision 0x3F, then company 0x3E
};

struct ProfileRow {
    int32_t code;
    ProfileCounts counts;       // where a count hangs on a bit, its value with the bit clear
    ProfileSlots slots;         // likewise
    int32_t conditionRegister;  // -1 when no field hangs on a register bit
    std::span<const BitRule> rules;
    IdentityReads identity;
};

// Volts per count for slots 0 to 6 and the two negative-rail references; an empty
// entry keeps the default.
struct ProfileScales {
    std::optional<double> scale[7];
    std::optional<double> negRef1;
    std::optional<double> negRef2;
};

// The profile of a chip code; null for a code without one.
const ProfileRow* FindProfile(int32_t chipId);
const ProfileScales* FindScales(int32_t chipId);

}  // namespace kelvora
