#include "ui/console/console_front_end.h"

#include <cstdio>

#include "monitor/display_unit.h"
#include "platform/clock.h"
#include "system.h"

namespace kelvora {

namespace {

// The program's texts are code page 1252; the terminal wants UTF-8. The bytes the
// program itself produces (degree and micro signs, labels) are Latin-1 letters.
std::string Utf8(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else if (*p >= 0xA0) {
            out += static_cast<char>(0xC0 | *p >> 6);
            out += static_cast<char>(0x80 | (*p & 0x3F));
        } else {
            out += '?';
        }
    }
    return out;
}

const char* State(int32_t checked, int32_t inWarning) {
    if (checked == 0)
        return "off ";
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

std::string ConsoleCycleText(System& s) {
    const Settings& st = s.settings;
    const Readings& r = s.readings;
    const AlarmState& a = s.alarm;
    const LocalTime t = s.platform.clock->Now();
    std::string out;
    AppendF(out, "%04d-%02d-%02d %02d:%02d:%02d  warnings %d  critical %d\n", t.year, t.month,
            t.day, t.hour, t.minute, t.second, a.warningCount, a.criticalCount);
    for (int i = 0; i < 9; ++i) {
        AppendF(out, "  %-6s%7.2f V %s", Utf8(VoltLabel(st, i)).c_str(), r.volt[i],
                State(st.CheckVolt[i], a.voltInWarning[i]));
        if (i % 3 == 2)
            out += "\n";
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = Utf8(st.TempNames[i] != nullptr ? st.TempNames[i] : "");
        AppendF(out, "  %-6.6s%6.1f \xC2\xB0%c %s", name.c_str(), ToDisplayUnit(st, r.temp[i]),
                st.TempUnits == 'C' ? 'C' : 'F', State(st.CheckTemp[i], a.tempInWarning[i]));
    }
    out += "\n";
    for (int i = 0; i < 3; ++i) {
        const std::string name = Utf8(st.FanLabelText[i]);
        AppendF(out, "  %-6.6s%5d rpm %s", name.c_str(), r.fan[i],
                State(st.CheckFan[i], a.fanInWarning[i]));
    }
    out += "\n  tooltip: " + Utf8(s.tray.toolTip) + "\n";
    return out;
}

void ConsoleFrontEnd::CycleDone() {
    std::fputs(ConsoleCycleText(s_).c_str(), out_);
    std::fflush(out_);
}

}  // namespace kelvora
