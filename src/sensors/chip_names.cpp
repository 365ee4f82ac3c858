
#include "sensors/chip_state.h"
#include "sensors/detect.h"
#include "system.h"

namespace kelvora {

namespace {

struct CodeName {
    int32_t code;
    const char* name;
};

// Codes whose name does not depend on the company ID.
constexpr CodeName kChipNames[] = {
    {0x00, "None"},      {0x10, "LM78"},     {0x11, "LM78-J"},    {0x12, "LM79"},
    {0x18, "MTP008"},    {0x20, "LM80"},     {0x30, "W83781D"},   {0x31, "AS99127F"},
    {0x32, "AS99127F"},  {0x33, "W83627HF"}, {0x34, "W83782D"},   {0x35, "W83783S"},
    {0x36, "W83697HF"},  {0x37, "W83L784R"}, {0x60, "SiS5595"},   {0x61, "SiS5595B"},
    {0x70, "VT82C686A"}, {0x80, "GL518SM"},  {0x88, "GL520SM"},   {0x90, "GL525SM"},
    {0xA0, "SiS950"},    {0xA1, "IT8712F"},  {0xB0, "ALi M5897"}, {0xC0, "PC87366"},
    {0xD8, "ADM1028"},
};

// Codes named by the company-ID byte (register 0x3E). A row with company -1 is the
// name for any other company.
struct CompanyName {
    int32_t code;
    int32_t company;
    const char* name;
};

constexpr CompanyName kCompanyNames[] = {
    {0x40, 0x01, "LM81"},    {0x40, 0x23, "ADM9240"}, {0x40, 0xDA, "DS1780"},
    {0x40, -1, "Heceta 2"},  {0x50, 0x02, "LM87"},    {0x50, 0x41, "ADM1024"},
    {0x50, -1, "Heceta 3"},  {0x58, 0x41, "ADM1025"}, {0x58, -1, "Heceta 4"},
    {0xD0, 0x23, "ADM1022"}, {0xD0, 0x41, "ADM1022"}, {0xD0, 0x49, "THMC50"},
    {0xD0, 0xFC, "FMS2701"}, {0xD0, -1, "VTMon"},
};

struct SuperIoRow {
    int32_t code;
    uint8_t deviceId;
    const char* name;
};

constexpr SuperIoRow kSuperIo[] = {
    {0xE0, 0x51, "LPC47B27x"}, {0xE1, 0x52, "LPC47B37x"}, {0xE2, 0x59, "LPC47M10x"},
    {0xE3, 0x5F, "LPC47M14x"}, {0xE4, 0x57, "LPC47S42x"},
};

}  // namespace

const char* ChipNameFor(int32_t chipId, int32_t companyId) {
    for (const CompanyName& row : kCompanyNames) {
        if (row.code == chipId && (row.company == companyId || row.company == -1))
            return row.name;
    }
    for (const CodeName& row : kChipNames) {
        if (row.code == chipId)
            return row.name;
    }
    return "None";
}

const char* SuperIoNameFor(int32_t superIoCode) {
    for (const SuperIoRow& row : kSuperIo) {
        if (row.code == superIoCode)
            return row.name;
    }
    return "";
}

int32_t SuperIoCodeForDeviceId(uint8_t deviceId) {
    for (const SuperIoRow& row : kSuperIo) {
        if (row.deviceId == deviceId)
            return row.code;
    }
    return 0;
}

std::string ChipName(const System& s) {
    return ChipNameFor(s.chip.ChipId, s.chip.ChipCompanyId);
}

std::string SuperIoName(const System& s) {
    return SuperIoNameFor(s.chip.SuperIoCode);
}

const char* AccessKindName(const System& s) {
    return s.chipAccess.method == kAccessSmbus ? "SMBus address" : "ISA port";
}

}  // namespace kelvora
