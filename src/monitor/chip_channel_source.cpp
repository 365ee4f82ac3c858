#include "monitor/chip_channel_source.h"

#include <cstdint>

#include "monitor/board_corrections.h"
#include "sensors/addon_sensors.h"
#include "sensors/chip_codes.h"
#include "sensors/fan_divisors.h"
#include "sensors/readout.h"
#include "sensors/voltage_slots.h"
#include "system.h"

namespace kelvora {

namespace {

double TempSourceValue(System& s, int32_t code) {
    if (code >= 0x10 && code <= 0x12)
        return ChipTemp(s, code - 0x10);
    if (code >= 0x20 && code <= 0x27)
        return ReadLm75Temperature(s, code - 0x20, 0);
    if (code >= 0x30 && code <= 0x7F && (code & 0x0F) <= 8) {
        return ReadMax1617Temperature(s, code & 0x0F, (code >> 4) - 3);
    }
    double degrees = 0.0;
    if (BoardFormulaTemperature(code, s.values.temp, s.raw, degrees))
        return degrees;
    return 0.0;  // none, a chip temperature the chip lacks, or an unknown code
}

constexpr int kFirstFixedRail = 3;  // +3.3V, +5V, +12V: slots 2, 3 and 4 on every chip
constexpr int kPlus12VChannel = 5;
// The chips with six voltage inputs read Vccp2 and -12V from one.
constexpr int32_t kSharedInputVolts = 6;

int ChipFans(const ChipProfile& p) {
    return p.fanCount < kFanChannelCount ? p.fanCount : kFanChannelCount;
}

// A channel whose slot the profile leaves unmapped; the fixed rails on a chip with no
// voltage inputs; +12V on a chip without its input.
bool HasVolt(const ChipProfile& p, int channel) {
    if (channel == kPlus12VChannel && p.has12V == 0)
        return false;
    if (channel >= kFirstFixedRail && channel <= kPlus12VChannel)
        return p.voltCount != 0;
    const int32_t slot = SlotOfChannel(p, channel);
    return slot >= 0 && slot <= 8;
}

}  // namespace

bool ChipChannelSource::Has(ChannelKind kind, int channel) const {
    switch (kind) {
        case ChannelKind::Volt:
            return HasVolt(s_.profile, channel);
        case ChannelKind::Temp:
            // Source code 0 is "none": the channel then shows its offset alone.
            return channel >= 0 && channel < kTempChannelCount &&
                   s_.settings.TempSensor[channel] != 0;
        case ChannelKind::Fan:
            break;
    }
    return channel >= 0 && channel < ChipFans(s_.profile);
}

std::string_view ChipChannelSource::Label(ChannelKind, int) const {
    return {};  // a chip's inputs carry no names; the program's and the user's hold
}

std::optional<double> ChipChannelSource::Nominal(ChannelKind, int) const {
    return std::nullopt;  // the settings' defaults come from the board's own rails
}

bool ChipChannelSource::Applies(SourceFeature feature) const {
    switch (feature) {
        case SourceFeature::FanDivisors:
            return s_.profile.fanDivisorCount != 0;
        case SourceFeature::SensorTypes:
            return s_.profile.sensorTypeCount > 0;
        case SourceFeature::BoardFormulas:
        case SourceFeature::ChipRegisters:
            return true;
        case SourceFeature::SharedInput:
            return s_.profile.voltCount == kSharedInputVolts;
        case SourceFeature::ChipLines:
            break;
    }
    return s_.chip.ChipId != chip::kNone || s_.chip.SuperIoCode != superio::kNone;
}

void ChipChannelSource::StartCycle() {
    s_.smbusHost.lockRefused = false;
    s_.chipAccess.isaLockRefused = false;
}

void ChipChannelSource::ReadVoltsAndFans(ChannelValues& out) {
    const Settings& st = s_.settings;
    WriteSensorTypes(s_, st.TempDiode[0], st.TempDiode[1], st.TempDiode[2]);
    ReadChip(s_);
    WriteFanDivisors(s_, st.FanDivisor[0], st.FanDivisor[1], st.FanDivisor[2]);
    for (int ch = 0; ch < kVoltChannelCount; ++ch)
        out.volt[ch] = MappedVolt(s_, ch);
    ApplyVoltDivider(st.VoltDivider, s_.raw, out.volt);
    const int fans = ChipFans(s_.profile);
    for (int i = 0; i < fans; ++i)
        out.fan[i] = ChipFanRpm(s_, i);
}

void ChipChannelSource::ReadTemps(ChannelValues& out) {
    for (int k = 0; k < kTempChannelCount; ++k)
        out.temp[k] = TempSourceValue(s_, s_.settings.TempSensor[k]);
}

bool ChipChannelSource::Kept() const {
    return !s_.smbusHost.lockRefused && !s_.chipAccess.isaLockRefused;
}

}  // namespace kelvora
