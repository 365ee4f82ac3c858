#include "app/once_report.h"

#include <cmath>
#include <string>

#include "sensors/detect.h"
#include "sensors/voltage_slots.h"
#include "settings/display_unit.h"
#include "settings/voltage_channels.h"
#include "system.h"
#include "text/text_utf8.h"

namespace kelvora {

namespace {

std::string Utf8(const char* cp1252) {
    return Cp1252ToUtf8(cp1252 != nullptr ? cp1252 : "");
}

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// A double with 17 significant digits, so a reader gets the exact value back; a
// value that is not a number (a damaged nominal in the registry) is null.
std::string Num(double v) {
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

bool Fahrenheit(const System& s) {
    return s.settings.TempUnits != 'C';
}
double Display(const System& s, double celsius) {
    return ToDisplayUnit(s.settings, celsius);
}

bool VoltAbsent(const System& s, int ch) {
    // As the main window disables them: no fixed inputs at all, or no +12V input.
    if (ch == 5 && s.profile.has12V == 0)
        return true;
    if (ch >= 3 && ch <= 5)
        return s.profile.voltCount == 0;
    return MappedVolt(s, ch) == ChannelAbsent;
}

const char* State(int32_t checked, int32_t warning, int32_t critical) {
    if (checked == 0)
        return "unchecked";
    if (critical != 0)
        return "critical";
    return warning != 0 ? "warning" : "ok";
}

std::string VoltLabel(const System& s, int ch) {
    const char* name = s.settings.VoltNames[ch];
    return Utf8(name != nullptr ? name : "");
}

std::string TempLabel(const System& s, int k) {
    const char* name = s.settings.TempNames[k];
    return Utf8(name != nullptr ? name : "");
}

// A label padded to 12 characters (not bytes: the labels are UTF-8 now).
std::string Column(std::string label) {
    size_t characters = 0;
    for (const char c : label) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    if (characters < 12)
        label.append(12 - characters, ' ');
    return label;
}

}  // namespace

void PrintOnceTable(const System& s, std::FILE* out) {
    const Readings& r = s.readings;
    const Settings& st = s.settings;
    const AlarmState& a = s.alarm;
    std::fprintf(out, "%s at %s 0x%X\n", Utf8(ChipName(s).c_str()).c_str(), AccessKindName(s),
                 static_cast<unsigned>(s.chipAccess.base & 0xFFFF));
    std::fprintf(out, "Voltage/V\n");
    for (int i = 0; i < 9; ++i) {
        std::fprintf(out, "  %s %8.2lf  %s\n", Column(VoltLabel(s, i)).c_str(), r.volt[i],
                     State(st.CheckVolt[i], a.voltInWarning[i], a.voltInCritical[i]));
    }
    std::fprintf(out, "Temperature/\xC2\xB0%c\n", Fahrenheit(s) ? st.TempUnits : 'C');
    for (int k = 0; k < 4; ++k) {
        const std::string label = k == 0 ? "Motherboard" : TempLabel(s, k);
        std::fprintf(out, "  %s %8.1lf  %s\n", Column(label).c_str(), Display(s, r.temp[k]),
                     State(st.CheckTemp[k], a.tempInWarning[k], a.tempInCritical[k]));
    }
    std::fprintf(out, "Fan Speed/RPM\n");
    for (int i = 0; i < 3; ++i) {
        std::fprintf(out, "  %s %8d  %s\n", Column(Utf8(st.FanLabelText[i])).c_str(), r.fan[i],
                     State(st.CheckFan[i], a.fanInWarning[i], a.fanInCritical[i]));
    }
}

void PrintOnceJson(const System& s, std::FILE* out) {
    const Readings& r = s.readings;
    const Settings& st = s.settings;
    const AlarmState& a = s.alarm;
    std::fprintf(out, "{\"chip\": {\"id\": %d, \"name\": %s, \"access\": %s, \"base\": %u},\n",
                 s.chip.ChipId, JsonString(Utf8(ChipName(s).c_str())).c_str(),
                 JsonString(AccessKindName(s)).c_str(),
                 static_cast<unsigned>(s.chipAccess.base & 0xFFFF));
    std::fprintf(out, " \"units\": \"%c\",\n \"voltages\": [", Fahrenheit(s) ? 'F' : 'C');
    for (int i = 0; i < 9; ++i) {
        std::fprintf(out, "%s\n  {\"channel\": %d, \"label\": %s, \"value\": %s, \"absent\": %s, ",
                     i == 0 ? "" : ",", i, JsonString(VoltLabel(s, i)).c_str(),
                     Num(r.volt[i]).c_str(), Bool(VoltAbsent(s, i)));
        std::fprintf(out, "\"nominal\": %s, \"warn_low\": %s, \"warn_high\": %s, ",
                     Num(VoltChannelNominal(s.settings, i)).c_str(), Num(r.warnLow[i]).c_str(),
                     Num(r.warnHigh[i]).c_str());
        std::fprintf(out, "\"crit_low\": %s, \"crit_high\": %s, ", Num(r.critLow[i]).c_str(),
                     Num(r.critHigh[i]).c_str());
        std::fprintf(out, "\"checked\": %s, \"warning\": %s, \"critical\": %s}",
                     Bool(st.CheckVolt[i] != 0), Bool(a.voltInWarning[i] != 0),
                     Bool(a.voltInCritical[i] != 0));
    }
    std::fprintf(out, "],\n \"temperatures\": [");
    for (int k = 0; k < 4; ++k) {
        std::fprintf(out, "%s\n  {\"channel\": %d, \"label\": %s, \"celsius\": %s, ",
                     k == 0 ? "" : ",", k, JsonString(TempLabel(s, k)).c_str(),
                     Num(r.temp[k]).c_str());
        std::fprintf(out, "\"display\": %s, \"source\": %d, \"warn\": %d, \"crit\": %d, ",
                     Num(Display(s, r.temp[k])).c_str(), st.TempSensor[k], r.tempWarn[k],
                     r.tempCrit[k]);
        std::fprintf(out, "\"checked\": %s, \"warning\": %s, \"critical\": %s}",
                     Bool(st.CheckTemp[k] != 0), Bool(a.tempInWarning[k] != 0),
                     Bool(a.tempInCritical[k] != 0));
    }
    std::fprintf(out, "],\n \"fans\": [");
    for (int i = 0; i < 3; ++i) {
        std::fprintf(out, "%s\n  {\"channel\": %d, \"label\": %s, \"rpm\": %d, \"present\": %s, ",
                     i == 0 ? "" : ",", i, JsonString(Utf8(st.FanLabelText[i])).c_str(), r.fan[i],
                     Bool(st.fanPresent[i] != 0));
        std::fprintf(out, "\"divisor\": %d, \"warn_below\": %d, \"crit_below\": %d, ",
                     s.selections.fanDiv[i], r.fanWarnBelow[i], r.fanCritBelow[i]);
        std::fprintf(out, "\"checked\": %s, \"warning\": %s, \"critical\": %s}",
                     Bool(st.CheckFan[i] != 0), Bool(a.fanInWarning[i] != 0),
                     Bool(a.fanInCritical[i] != 0));
    }
    std::fprintf(out, "]}\n");
}

}  // namespace kelvora
