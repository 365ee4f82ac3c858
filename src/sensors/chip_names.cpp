/*
 * Turns the numeric chip and Super-I/O codes held in the system state into names for display, and
 * a Super-I/O device ID into its code. Lookups are linear scans over constant tables in which the
 * first matching row wins, and a miss gives a fallback value instead of an error. The overloads
 * taking a System only read its stored codes and pass them to the lookups.
 */
#include "sensors/chip_codes.h"
#include "sensors/chip_state.h"
#include "sensors/detect.h"
#include "system.h"

namespace kelvora {

namespace {

// Names need not be unique: kAs99127f and kAs99127fRev2 both give "AS99127F", so a name cannot be
// turned back into a code.
struct CodeName {
    int32_t code;
    const char* name;
};

// Codes whose name does not depend on the company ID.
constexpr CodeName kChipNames[] = {
    {chip::kNone, "None"},
    {chip::kLm78, "LM78"},
    {chip::kLm78J, "LM78-J"},
    {chip::kLm79, "LM79"},
    {chip::kMtp008, "MTP008"},
    {chip::kLm80, "LM80"},
    {chip::kW83781d, "W83781D"},
    {chip::kAs99127f, "AS99127F"},
    {chip::kAs99127fRev2, "AS99127F"},
    {chip::kW83627hf, "W83627HF"},
    {chip::kW83782d, "W83782D"},
    {chip::kW83783s, "W83783S"},
    {chip::kW83697hf, "W83697HF"},
    {chip::kW83l784r, "W83L784R"},
    {chip::kSis5595, "SiS5595"},
    {chip::kSis5595b, "SiS5595B"},
    {chip::kVt82c686a, "VT82C686A"},
    {chip::kGl518sm, "GL518SM"},
    {chip::kGl520sm, "GL520SM"},
    {chip::kGl525sm, "GL525SM"},
    {chip::kSis950, "SiS950"},
    {chip::kIt8712f, "IT8712F"},
    {chip::kAliM5897, "ALi M5897"},
    {chip::kPc87366, "PC87366"},
    {chip::kAdm1028, "ADM1028"},
};

// Codes named by the company-ID byte (register 0x3E). A row with company -1 is the
// name for any other company.
struct CompanyName {
    int32_t code;
    int32_t company;
    const char* name;
};

// Lies outside the range of a byte, so no company ID read from the register can equal it.
constexpr int32_t kAnyOther = -1;

// The kAnyOther row must come last for its code, or it would hide the rows after it. With
// kLm81Class, company 0x23 gives "ADM9240", while 0x55 falls through to "Heceta 2".
constexpr CompanyName kCompanyNames[] = {
    {chip::kLm81Class, 0x01, "LM81"},
    {chip::kLm81Class, 0x23, "ADM9240"},
    {chip::kLm81Class, 0xDA, "DS1780"},
    {chip::kLm81Class, kAnyOther, "Heceta 2"},
    {chip::kLm87Class, 0x02, "LM87"},
    {chip::kLm87Class, 0x41, "ADM1024"},
    {chip::kLm87Class, kAnyOther, "Heceta 3"},
    {chip::kAdm1025Class, 0x41, "ADM1025"},
    {chip::kAdm1025Class, kAnyOther, "Heceta 4"},
    {chip::kThmc50Class, 0x23, "ADM1022"},
    {chip::kThmc50Class, 0x41, "ADM1022"},
    {chip::kThmc50Class, 0x49, "THMC50"},
    {chip::kThmc50Class, 0xFC, "FMS2701"},
    {chip::kThmc50Class, kAnyOther, "VTMon"},
};

// The SMSC Super-I/O parts by their device ID (configuration register 0x20), with the
// fans their runtime block counts.
struct SuperIoRow {
    int32_t code;
    uint8_t deviceId;
    const char* name;
    int32_t fans;
};

constexpr SuperIoRow kSuperIo[] = {
    {superio::kLpc47b27x, 0x51, "LPC47B27x", 2}, {superio::kLpc47b37x, 0x52, "LPC47B37x", 2},
    {superio::kLpc47m10x, 0x59, "LPC47M10x", 2}, {superio::kLpc47m14x, 0x5F, "LPC47M14x", 2},
    {superio::kLpc47s42x, 0x57, "LPC47S42x", 1},
};

// Returns a pointer into the constant table, or null when no row has the code, so callers must
// test it.
const SuperIoRow* SuperIoRowOf(int32_t superIoCode) {
    for (const SuperIoRow& row : kSuperIo) {
        if (row.code == superIoCode)
            return &row;
    }
    return nullptr;
}

}  // namespace

// A code in the company table never reaches the second one, because its kAnyOther row catches the
// rest. An unknown code gives "None", the same as kNone.
const char* ChipNameFor(int32_t chipId, int32_t companyId) {
    for (const CompanyName& row : kCompanyNames) {
        if (row.code == chipId && (row.company == companyId || row.company == kAnyOther))
            return row.name;
    }
    for (const CodeName& row : kChipNames) {
        if (row.code == chipId)
            return row.name;
    }
    return "None";
}

// Never returns null, since SuperIoName builds a std::string from the result.
const char* SuperIoNameFor(int32_t superIoCode) {
    const SuperIoRow* row = SuperIoRowOf(superIoCode);
    return row != nullptr ? row->name : "";
}

// Searches by device ID, so 0x57 gives kLpc47s42x; an unlisted ID gives superio::kNone.
int32_t SuperIoCodeForDeviceId(uint8_t deviceId) {
    for (const SuperIoRow& row : kSuperIo) {
        if (row.deviceId == deviceId)
            return row.code;
    }
    return superio::kNone;
}

// A code without a row counts as having no fans.
int32_t SuperIoFanCount(int32_t superIoCode) {
    const SuperIoRow* row = SuperIoRowOf(superIoCode);
    return row != nullptr ? row->fans : 0;
}

std::string ChipName(const System& s) {
    return ChipNameFor(s.chip.ChipId, s.chip.ChipCompanyId);
}

std::string SuperIoName(const System& s) {
    return SuperIoNameFor(s.chip.SuperIoCode);
}

// Every method other than kAccessSmbus is labelled as an ISA port.
const char* AccessKindName(const System& s) {
    return s.chipAccess.method == kAccessSmbus ? "SMBus address" : "ISA port";
}

}  // namespace kelvora
