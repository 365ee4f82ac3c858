#include "settings/voltage_channels.h"

#include "settings/settings.h"

namespace kelvora {

namespace {

constexpr int kLabel1Channel = 1;
constexpr int kLabel2Channel = 2;
constexpr int kVbatChannel = 8;
constexpr int kVbatNominal = 4;  // the index of Vbat's VoltNominal

// Channels 4 to 7, the rails whose nominal is no setting.
constexpr double kFixedNominals[4] = {5.0, 12.0, -5.0, -12.0};

}  // namespace

const char* VoltChannelLabel(const Settings& st, int channel) {
    if (channel == kLabel1Channel)
        return st.VoltLabel1;
    if (channel == kLabel2Channel)
        return st.VoltLabel2;
    return kFixedVoltLabels[channel];
}

double VoltChannelNominal(const Settings& st, int channel) {
    if (channel <= 3)
        return st.VoltNominal[channel];
    if (channel == kVbatChannel)
        return st.VoltNominal[kVbatNominal];
    return kFixedNominals[channel - 4];
}

}  // namespace kelvora
