#include "sensors/profile.h"

#include "sensors/chip_access.h"
#include "sensors/chip_codes.h"
#include "sensors/chip_descriptor.h"
#include "sensors/chip_registers.h"
#include "sensors/detect.h"
#include "system.h"

namespace kelvora {

namespace {

// The Winbond family names the SMBus addresses of its two temperature sub-clients in
// one register: bits 0-2 for the first, bits 4-6 for the second, above 0x48.
constexpr int32_t kSubClientBase = 0x48;

void ReadSubClients(System& s, uint8_t reg) {
    const uint8_t v = ChipRead(s, reg);
    s.chipAccess.subAddr1 = (v & 7) | kSubClientBase;
    s.chipAccess.subAddr2 = ((v >> 4) & 7) | kSubClientBase;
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

void ReadIdentity(System& s, std::span<const IdentityRead> reads) {
    for (const IdentityRead& r : reads) {
        const uint8_t v = r.superIo ? SioRead(s, r.reg) : ChipRead(s, r.reg);
        const int32_t value = v & r.mask;
        if (r.field == IdentityRead::Field::Revision) {
            s.chip.ChipRevision = value;
        } else {
            s.chip.ChipCompanyId = value;
        }
    }
}

void ApplyProfile(System& s) {
    const ChipDescriptor& d = DescriptorOf(s.chip.ChipId);
    if (d.subClientRegister >= 0)
        ReadSubClients(s, static_cast<uint8_t>(d.subClientRegister));
    const ProfileRow& row = d.profile;
    if (!row.known)
        return;
    ApplyCounts(s.profile, row.counts);
    ApplySlots(s.profile, row.slots);
    ApplyScales(s.profile, row.scales);
    ApplyConditions(s, row);
    ReadIdentity(s, row.identity);
    // The ADM1028 is a 0xD0-family part with stepping 0xDx; it keeps that profile.
    if (row.variant.code != 0 && (s.chip.ChipRevision & 0xF0) == row.variant.stepping)
        s.chip.ChipId = row.variant.code;
}

void StartMonitoring(System& s) {
    const std::optional<StartWrite>& start = DescriptorOf(s.chip.ChipId).start;
    if (!start)
        return;
    // No effect on the PC87366, which is not reached this way.
    const uint8_t kept = start->keep != 0 ? ChipRead(s, start->reg) & start->keep : 0;
    ChipWrite(s, start->reg, static_cast<uint8_t>(start->value | kept));
}

void SetDefaults(System& s) {
    s.profile = ChipProfile{};
    s.chip.ChipId = chip::kNone;
    s.chip.ChipRevision = -1;
    s.chipAccess.base = lm78::kCustomaryIsaBase;
}

// Without a chip, or with a part that measures temperatures only, no voltage, fan or
// mapped channel is offered, whatever the profile's defaults said.
void ClearWhenNoMonitor(System& s) {
    const int32_t id = s.chip.ChipId;
    if (id != chip::kNone && id != chip::kThmc50Class)
        return;
    ChipProfile& p = s.profile;
    p.fanDivisorCount = p.fanCount = p.voltCount = 0;
    p.slotMinus12 = p.slotMinus5 = p.slotVccp2 = p.slotVccp1 = -1;
    if (id == chip::kNone)
        s.chipAccess.method = kAccessNone;
}

// An SMSC Super-I/O supplies the fans of a chip that has none.
void UseSuperIoFans(System& s) {
    if (s.profile.fanCount == 0)
        ProbeSmscSuperIo(s);
    if (s.chip.SuperIoCode == superio::kNone)
        return;
    const int32_t fans = SuperIoFanCount(s.chip.SuperIoCode);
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
    return DescriptorOf(s.chip.ChipId).altVoltLabel;
}

}  // namespace kelvora
