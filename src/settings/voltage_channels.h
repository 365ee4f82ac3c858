#pragma once

namespace kelvora {

struct Settings;

// The nine voltage channels in their fixed order: 0 Vccp1, 1 and 2 the channels the
// user's VoltLabel1 and VoltLabel2 name, then +3.3V, +5V, +12V, -5V, -12V and Vbat.
inline constexpr int kVoltChannels = 9;

// The labels of the channels whose name is fixed; "" for the two the user names.
inline constexpr const char* kFixedVoltLabels[kVoltChannels] = {
    "Vccp1", "", "", "+3.3V", "+5V", "+12V", "-5V", "-12V", "Vbat"};

// The channel's label, in code page 1252: a fixed name, or the user's label field.
[[nodiscard]] const char* VoltChannelLabel(const Settings& st, int channel);

// The channel's nominal voltage: VoltNominal0 to VoltNominal3 for channels 0 to 3,
// VoltNominal4 for Vbat, and the fixed +5, +12, -5 and -12 V of channels 4 to 7.
[[nodiscard]] double VoltChannelNominal(const Settings& st, int channel);

}  // namespace kelvora
