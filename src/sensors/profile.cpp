#include "sensors/profile.h"

#include "sensors/chip_access.h"
#include "sensors/detect.h"
#include "sensors/profile_tables.h"
#include "system.h"

namespace kelvora {

namespace {

// The Winbond family names the SMBus addresses of its two temperature sub-clients in
// one register: bits 0-2 for the first, bits 4-6 for the second, above 0x48.
void ReadSubClients(System& s, uint8_t reg) {
    const uint8_t v = ChipRead(s, reg);
    s.chipAccess.subAddr1 = (v & 7) | 0x48;
    s.chipAccess.subAddr2 = ((v >> 4) & 7) | 0x48;
}

void ApplyCounts(ChipProfile& p, const ProfileCounts& c) {
    p.voltCount = c.voltCount;
    p.tempCount = c.tempCount;
    p.fanCount = c.fanCount;
    p.fanDivisorCount = c.fanDivisorCount;
    p.maxDivisorIndex = c.maxDivisorIndex;
    p.sensorTypeCount = c.sensorTypeCount;
    p.has12V = c.has12V;
}

void ApplySlots(ChipProfile& p, const ProfileSlots& slots) {
    p.slotVccp1 = slots.vccp1;
    p.slotVccp2 = slots.vccp2;
    p.slotAlt = slots.alt;
    p.slotMinus5 = slots.minus5;
    p.slotMinus12 = slots.minus12;
    p.slotVbat = slots.vbat;
}

void ApplyScales(ChipProfile& p, const ProfileScales& sc) {
    for (int i = 0; i < 7; ++i) {
        if (sc.scale[i])
            p.scale[i] = *sc.scale[i];
    }
    if (sc.negRef1)
        p.negRef1 = *sc.negRef1;
    if (sc.negRef2)
        p.negRef2 = *sc.negRef2;
}

// The fields that hang on one bit of the profile's condition register.
void ApplyConditions(System& s, const ProfileRow& row) {
    if (row.conditionRegister < 0)
        return;
    const uint8_t v = ChipRead(s, static_cast<uint8_t>(row.conditionRegister));
    for (const BitRule& rule : row.rules) {
        s.profile.*rule.field = (v & rule.mask) ? rule.ifSet : rule.ifClear;
    }
}

void ReadIdentity(System& s, IdentityReads kind) {
    ChipIdentity& c = s.chip;
    switch (kind) {
        case IdentityReads::kNone:
            return;
        case IdentityReads::kCompanyThenRevisionLow:
            c.ChipCompanyId = ChipRead(s, 0x3E);
            c.ChipRevision = ChipRead(s, 0x3F) & 0x0F;
            return;
        case IdentityReads::kRevision3F:
            c.ChipRevision = ChipRead(s, 0x3F);
            return;
        case IdentityReads::kRevision01:
            c.ChipRevision = ChipRead(s, 0x01);
            return;
        case IdentityReads::kRevisionSio27:
            c.ChipRevision = SioRead(s, 0x27);
            return;
        case IdentityReads::kRevisionThenCompany:
            c.ChipRevision = ChipRead(s, 0x3F);
            c.ChipCompanyId = ChipRead(s, 0x3E);
            return;
    }
}

void ApplyProfile(System& s) {
    const int32_t id = s.chip.ChipId;
    if (id >= 0x30 && id <= 0x37)
        ReadSubClients(s, id == 0x37 ? 0x4B : 0x4A);
    const ProfileRow* row = FindProfile(id);
    if (row == nullptr)
        return;
    ApplyCounts(s.profile, row->counts);
    ApplySlots(s.profile, row->slots);
    if (const ProfileScales* sc = FindScales(id))
        ApplyScales(s.profile, *sc);
    ApplyConditions(s, *row);
    ReadIdentity(s, row->identity);
    // The ADM1028 is a 0xD0-family part with revision 0xDx; it keeps that profile.
    if ((id & 0xF0) == 0xD0 && (s.chip.ChipRevision & 0xF0) == 0xD0)
        s.chip.ChipId = 0xD8;
}

void StartMonitoring(System& s) {
    const int32_t id = s.chip.ChipId;
    if (id == 0)
        return;
    if (id == 0x88) {
        // Bit 4 of 0x03 chooses between the second temperature and VIN4 on the
        // GL520SM; the profile was set from it, so the start keeps it as it is.
        ChipWrite(s, 0x03, static_cast<uint8_t>(0x40 | (ChipRead(s, 0x03) & 0x10)));
    } else if ((id & 0xF0) == 0x80 || id == 0x90) {
        ChipWrite(s, 0x03, 0x40);
    } else if ((id & 0xF0) == 0xA0) {
        ChipWrite(s, 0x00, 0x01);
    } else {
        ChipWrite(s, 0x40, 0x01);  // no effect on the PC87366, which is not read this way
    }
}

void SetDefaults(System& s) {
    s.profile = ChipProfile{};
    s.chip.ChipId = 0;
    s.chip.ChipRevision = -1;
    s.chipAccess.base = 0x290;
}

void ClearWhenNoMonitor(System& s) {
    const int32_t id = s.chip.ChipId;
    if (id != 0 && id != 0xD0)
        return;
    ChipProfile& p = s.profile;
    p.fanDivisorCount = p.fanCount = p.voltCount = 0;
    p.slotMinus12 = p.slotMinus5 = p.slotVccp2 = p.slotVccp1 = -1;
    if (id == 0)
        s.chipAccess.method = kAccessNone;
}

// An SMSC Super-I/O supplies the fans of a chip that has none.
void UseSuperIoFans(System& s) {
    if (s.profile.fanCount == 0)
        ProbeSmscSuperIo(s);
    const int32_t code = s.chip.SuperIoCode;
    if (code == 0)
        return;
    const int32_t fans = code == 0xE4 ? 1 : 2;
    s.profile.fanCount = s.profile.fanDivisorCount = fans;
}

}  // namespace

void SetUpChip(System& s) {
    SetDefaults(s);
    DetectChip(s);
    ApplyChipProfile(s);
}

void ApplyChipProfile(System& s) {
    ClearWhenNoMonitor(s);
    ApplyProfile(s);
    StartMonitoring(s);
    UseSuperIoFans(s);
}

const char* AltVoltLabel(const System& s) {
    const int32_t id = s.chip.ChipId;
    if (id == 0x33 || id == 0x34 || (id & 0xF0) == 0xA0)
        return "+5Vsb";
    return "+2.5V";
}

}  // namespace kelvora
