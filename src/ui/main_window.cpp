/*
 * Keeps the main window's dialog model in step with the settings, readings and alarm state, and
 * turns its commands into changes of the check settings. Create lays out the controls and ends in
 * Refresh, which can be called again whenever the state behind it changes. A click on a check box
 * changes its setting and then runs a monitoring cycle; OK and Cancel save the check settings and
 * close the window. Channel numbers serve as offsets throughout: the control for channel i is the
 * first id of its column plus i, and the same i indexes the settings and readings.
 */
#include "ui/main_window.h"

#include <cstdio>

#include "monitor/channel_checked.h"
#include "monitor/monitor_cycle.h"
#include "monitor/refresh.h"
#include "platform/registry_ops.h"
#include "platform/registry_store.h"
#include "settings/display_unit.h"
#include "system.h"
#include "ui/icons.h"
#include "ui/main_window_template.h"
#include "ui/property_sheet_entry.h"

namespace kelvora {

namespace {

constexpr int kVoltChannels = 9;
constexpr int kTempChannels = 4;
constexpr int kFanChannels = 3;

// Channels 1 and 7 where one input feeds both.
constexpr int kSharedFirst = 1;
constexpr int kSharedSecond = 7;

// Which setting a check box stands for.
struct CheckBoxChannel {
    // Points into the Settings given to ChannelOfCheckBox, so it must not outlive them.
    int32_t* setting = nullptr;
    // Tells voltage boxes from the rest, because a temperature or fan box can have the same
    // channel number as one of the shared voltage inputs.
    bool voltage = false;
    int channel = 0;
};

// The end is exclusive: with first 1010 and count 9, id 1018 is inside and 1019, the first value
// text, is not.
bool Within(int id, int first, int count) {
    return id >= first && id < first + count;
}

// Maps a check box id to its setting; id 1030, for example, is 1028 + 2 and gives CheckTemp[2].
// For any other id it returns false and leaves c as it was.
bool ChannelOfCheckBox(Settings& st, int id, CheckBoxChannel& c) {
    if (Within(id, kCheckVoltFirst, kVoltChannels)) {
        c = {&st.CheckVolt[id - kCheckVoltFirst], true, id - kCheckVoltFirst};
        return true;
    }
    if (Within(id, kCheckTempFirst, kTempChannels)) {
        c = {&st.CheckTemp[id - kCheckTempFirst], false, id - kCheckTempFirst};
        return true;
    }
    if (Within(id, kCheckFanFirst, kFanChannels)) {
        c = {&st.CheckFan[id - kCheckFanFirst], false, id - kCheckFanFirst};
        return true;
    }
    return false;
}

void EnableVoltChannel(Dialog& d, int channel, bool enabled) {
    d.SetEnabled(kCheckVoltFirst + channel, enabled);
    d.SetEnabled(kValueVoltFirst + channel, enabled);
}

// The format must hold exactly one %d, which takes the channel number: "CheckVolt%d" gives
// CheckVolt0 to CheckVolt8.
void WriteChecks(RegistryStore& registry, const char* format, const int32_t* values, int count) {
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, format, i);
        WriteDwordValue(registry, name, values[i]);
    }
}

}  // namespace

// The check setting is tested first, so an unchecked channel is grey even while its warning flag
// is set.
int LampFor(int32_t checked, bool inWarning, bool blinkPhase) {
    if (checked == 0)
        return kLampGrey;
    if (!inWarning)
        return kLampGreen;
    return blinkPhase ? kLampBrightRed : kLampDarkRed;
}

MainWindow::MainWindow(PropertySheetEntry& sheet) : dialog_(MainWindowTemplate()), sheet_(sheet) {}

// The reset has to come first, since it would undo the disabling that follows. Voltage channels
// the source lacks are disabled here because Refresh passes over them.
void MainWindow::Create(System& s) {
    dialog_.Reset();
    open_ = true;
    for (int channel = 0; channel < kVoltChannels; ++channel) {
        if (!s.source->Has(ChannelKind::Volt, channel))
            EnableVoltChannel(dialog_, channel, false);
    }
    Refresh(s);
}

void MainWindow::Refresh(System& s) {
    Settings& st = s.settings;
    const Readings& r = s.readings;
    const AlarmState& a = s.alarm;
    Dialog& d = dialog_;
    // A channel whose device is away shows as an absent one: disabled and unchecked.
    for (int i = 0; i < kVoltChannels; ++i) {
        // Without this test an absent channel, whose reading need not be marked unread, could be
        // enabled again after Create disabled it.
        if (s.source->Has(ChannelKind::Volt, i))
            EnableVoltChannel(d, i, !r.unread.volt[i]);
        d.SetChecked(kCheckVoltFirst + i, ChannelChecked(st, r, ChannelKind::Volt, i));
    }
    for (int i = 0; i < kTempChannels; ++i)
        d.SetChecked(kCheckTempFirst + i, ChannelChecked(st, r, ChannelKind::Temp, i));
    for (int i = 0; i < kFanChannels; ++i) {
        // A fan needs both its presence setting and a reading that came through.
        const bool present = st.fanPresent[i] && !r.unread.fan[i];
        d.SetEnabled(kCheckFanFirst + i, present);
        d.SetEnabled(kValueFanFirst + i, present);
        d.SetChecked(kCheckFanFirst + i, ChannelChecked(st, r, ChannelKind::Fan, i));
    }
    // The unit letter comes from the settings, so the title follows a change of unit at the next
    // refresh.
    d.FormatText(kTempTitleId, "%s%c", "Temperature/\xB0", st.TempUnits);
    for (int i = 0; i < kTempChannels; ++i) {
        // Channel 0 keeps the text its template gives it; only the others take a name from the
        // settings.
        if (i > 0)
            d.SetText(kCheckTempFirst + i, st.TempNames[i]);
        // A chip's channel has a source when the settings name one; another source
        // says which of its channels have an input.
        const bool hasSource = s.source->Has(ChannelKind::Temp, i);
        const bool away = r.unread.temp[i];
        d.SetEnabled(kCheckTempFirst + i, hasSource && !away);
        d.SetEnabled(kValueTempFirst + i, hasSource && !away);
        // A temperature with no input loses its check; one whose device is away keeps
        // it for its return.
        if (!hasSource && !away) {
            // Cleared before the lamp loop below, which also works from the settings, so box and
            // lamp agree within one refresh.
            st.CheckTemp[i] = 0;
            d.SetChecked(kCheckTempFirst + i, false);
        }
    }
    // Only voltage channels 1 and 2 take their labels from the settings; the other boxes keep the
    // template's texts.
    d.SetText(kCheckVoltFirst + 1, st.VoltLabel1);
    d.SetText(kCheckVoltFirst + 2, st.VoltLabel2);
    for (int i = 0; i < kVoltChannels; ++i) {
        d.FormatText(kValueVoltFirst + i, "%.2f", r.volt[i]);
        d.SetIcon(kLampVoltFirst + i, LampFor(ChannelCheckedValue(st, r, ChannelKind::Volt, i),
                                              a.voltInWarning[i], a.blinkPhase));
    }
    for (int i = 0; i < kTempChannels; ++i) {
        d.FormatText(kValueTempFirst + i, "%.1f", ToDisplayUnit(st, r.temp[i]));
        d.SetIcon(kLampTempFirst + i, LampFor(ChannelCheckedValue(st, r, ChannelKind::Temp, i),
                                              a.tempInWarning[i], a.blinkPhase));
    }
    for (int i = 0; i < kFanChannels; ++i) {
        d.SetText(kCheckFanFirst + i, st.FanLabelText[i]);
        d.FormatText(kValueFanFirst + i, "%d", r.fan[i]);
        d.SetIcon(kLampFanFirst + i, LampFor(ChannelCheckedValue(st, r, ChannelKind::Fan, i),
                                             a.fanInWarning[i], a.blinkPhase));
    }
}

void MainWindow::OnCommand(System& s, int command) {
    if (!open_)
        return;
    if (command == kCommandOk || command == kCommandCancel) {
        Close(s);
    } else if (command == kPropertiesButtonId) {
        sheet_.OpenPropertySheet();
    } else {
        // Receives every remaining id; one that belongs to no check box is ignored there.
        ClickCheckBox(s, command);
    }
}

void MainWindow::ClickCheckBox(System& s, int id) {
    Settings& st = s.settings;
    CheckBoxChannel c;
    if (!ChannelOfCheckBox(st, id, c))
        return;
    // The setting, not the box's own state, is the reference.
    *c.setting = *c.setting != 0 ? 0 : 1;
    dialog_.SetChecked(id, *c.setting != 0);
    // Channels 1 and 7 may not both stay checked when they share an input, and the one just
    // clicked wins. With 7 checked, a click on box 1011 sets CheckVolt[1], finds both set and
    // clears CheckVolt[7] and box 1017.
    if (c.voltage && s.source->Applies(SourceFeature::SharedInput) &&
        st.CheckVolt[kSharedFirst] != 0 && st.CheckVolt[kSharedSecond] != 0) {
        const int other = c.channel == kSharedFirst ? kSharedSecond : kSharedFirst;
        st.CheckVolt[other] = 0;
        dialog_.SetChecked(kCheckVoltFirst + other, false);
    }
    // Runs last, so that the cycle sees the selection after the shared pair has been settled.
    MonitorCycle(s, CycleWindow::Main, false);
}

void MainWindow::Close(System& s) {
    const Settings& st = s.settings;
    // Without a registry nothing is saved, but the window still closes and the settings in memory
    // keep the selection.
    if (s.platform.registry != nullptr) {
        RegistryStore& registry = *s.platform.registry;
        registry.BeginBatch();
        WriteChecks(registry, "CheckVolt%d", st.CheckVolt, kVoltChannels);
        WriteChecks(registry, "CheckTemp%d", st.CheckTemp, kTempChannels);
        WriteChecks(registry, "CheckFan%d", st.CheckFan, kFanChannels);
        registry.EndBatch();
    }
    open_ = false;
}

}  // namespace kelvora
