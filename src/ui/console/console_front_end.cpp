#include "ui/console/console_front_end.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/clock.h"
#include "settings/display_unit.h"
#include "system.h"
#include "text/text_utf8.h"
#include "ui/tray_state.h"

namespace kelvora {

namespace {

// A label of the program (code page 1252) as a UTF-8 column of `width` characters:
// cut to that many characters before the conversion, so no character is split,
// and padded by characters, not bytes.
std::string Field(const char* text, size_t width) {
    const std::string_view cp1252(text != nullptr ? text : "");
    std::string out = Cp1252ToUtf8(cp1252.substr(0, width));
    out.append(width - std::min(width, cp1252.size()), ' ');
    return out;
}

// A channel's state as the main window's lamps show it: critical over warning.
const char* State(int32_t checked, int32_t inWarning, int32_t inCritical) {
    if (checked == 0)
        return "off ";
    if (inCritical != 0)
        return "CRIT";
    return inWarning != 0 ? "WARN" : "ok  ";
}

const char* VoltLabel(const Settings& st, int i) {
    static constexpr const char* kFixed[9] = {"Vccp1", "",    "",     "+3.3V", "+5V",
                                              "+12V",  "-5V", "-12V", "Vbat"};
    if (i == 1)
        return st.VoltLabel1;
    if (i == 2)
        return st.VoltLabel2;
    return kFixed[i];
}

void AppendF(std::string& out, const char* format, auto... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    out += buffer;
}

}  // namespace

std::string ConsoleCycleText(System& s, const TrayState& tray) {
    const Settings& st = s.settings;
    const Readings& r = s.readings;
    const AlarmState& a = s.alarm;
    const LocalTime t = s.platform.clock->Now();
    std::string out;
    AppendF(out, "%04d-%02d-%02d %02d:%02d:%02d  warnings %d  critical %d\n", t.year, t.month,
            t.day, t.hour, t.minute, t.second, a.warningCount, a.criticalCount);
    for (int i = 0; i < 9; ++i) {
        AppendF(out, "  %s%7.2f V %s", Field(VoltLabel(st, i), 6).c_str(), r.volt[i],
                State(st.CheckVolt[i], a.voltInWarning[i], a.voltInCritical[i]));
        if (i % 3 == 2)
            out += "\n";
    }
    for (int i = 0; i < 4; ++i) {
        AppendF(out, "  %s%6.1f \xC2\xB0%c %s", Field(st.TempNames[i], 6).c_str(),
                ToDisplayUnit(st, r.temp[i]), st.TempUnits == 'C' ? 'C' : 'F',
                State(st.CheckTemp[i], a.tempInWarning[i], a.tempInCritical[i]));
    }
    out += "\n";
    for (int i = 0; i < 3; ++i) {
        AppendF(out, "  %s%5d rpm %s", Field(st.FanLabelText[i], 6).c_str(), r.fan[i],
                State(st.CheckFan[i], a.fanInWarning[i], a.fanInCritical[i]));
    }
    out += "\n  tooltip: " + Cp1252ToUtf8(tray.toolTip) + "\n";
    return out;
}

void ConsoleFrontEnd::CycleDone(const TrayState& tray) {
    std::fputs(ConsoleCycleText(s_, tray).c_str(), out_);
    std::fflush(out_);
}

}  // namespace kelvora
