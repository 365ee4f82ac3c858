/*
 * Turns the state that one reading left in System into output on a stdio stream, as a table for
 * people or as a JSON document. Both printers take values, limits and alarm flags as they find
 * them, so the refresh and the channel tests must have run before either is called. The JSON path
 * builds one object per channel, gathers them into a document and converts that to text as a
 * whole, while the table is printed row by row. In both, ChipSource decides whether the chip or
 * the source's devices head the output.
 */
#include "app/once_report.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/report_json.h"
#include "monitor/channel_checked.h"
#include "sensors/detect.h"
#include "settings/display_unit.h"
#include "settings/voltage_channels.h"
#include "system.h"
#include "text/text_utf8.h"

namespace kelvora {

namespace {

using Json = nlohmann::ordered_json;

// JSON strings must be UTF-8, so text in code page 1252 is converted before it goes into a
// document: the single byte 0xB0 becomes 0xC2 0xB0. A null pointer gives an empty string.
std::string Utf8(const char* cp1252) {
    return Cp1252ToUtf8(cp1252 != nullptr ? cp1252 : "");
}

// Any setting other than 'C' counts as Fahrenheit, an unexpected character included.
bool Fahrenheit(const System& s) {
    return s.settings.TempUnits != 'C';
}
double Display(const System& s, double celsius) {
    return ToDisplayUnit(s.settings, celsius);
}

// Whether the channels are the board chip's: a source that is no chip has no chip
// record, fan divisors or source codes to report, and names its inputs instead.
bool ChipSource(const System& s) {
    return s.source->Applies(SourceFeature::ChipRegisters);
}

// The input that feeds the channel, "k10temp-pci-00c3/temp1"; null when none does.
Json InputJson(const System& s, ChannelKind kind, int channel) {
    const std::string_view name = s.source->InputName(kind, channel);
    return name.empty() ? Json(nullptr) : Json(std::string(name));
}

// The source's devices, as the Info page's Sensors field lists them.
Json DevicesJson(const System& s) {
    Json devices = Json::array();
    std::string_view names = s.source->DeviceNames();
    while (!names.empty()) {
        // For "a, b" the comma is found at 1, so "a" is taken and the rest starts at 3. Without a
        // separator, npos makes substr take all that remains and the loop ends. An empty list
        // gives an empty array, and a device name that itself held ", " would come out as two.
        const size_t comma = names.find(", ");
        devices.push_back(std::string(names.substr(0, comma)));
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
    }
    return devices;
}

// As the main window disables them: no input, or its device away.
bool VoltAbsent(const System& s, int ch) {
    return !s.source->Has(ChannelKind::Volt, ch) || s.readings.unread.volt[ch];
}

bool Checked(const System& s, ChannelKind kind, int ch) {
    return ChannelChecked(s.settings, s.readings, kind, ch);
}

// The order of the tests sets the precedence: an unchecked channel says so even if an alarm flag
// is set, and critical hides warning.
const char* State(int32_t checked, bool warning, bool critical) {
    if (checked == 0)
        return "unchecked";
    if (critical)
        return "critical";
    return warning ? "warning" : "ok";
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
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Tür" with its four
    // bytes counts as three characters and gets nine spaces. A printf width would count bytes and
    // misalign such rows. A longer label is not cut; it pushes its row's value to the right.
    size_t characters = 0;
    for (const char c : label) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    if (characters < 12)
        label.append(12 - characters, ' ');
    return label;
}

// The JSON type keeps insertion order, so the order of these assignments is the order of the keys
// in the output. The value is written even when "absent" is true, so a reader has to look at both.
Json VoltageJson(const System& s, int i) {
    const Readings& r = s.readings;
    Json j = Json::object();
    j["channel"] = i;
    j["label"] = VoltLabel(s, i);
    if (!ChipSource(s))
        j["input"] = InputJson(s, ChannelKind::Volt, i);
    j["value"] = r.volt[i];
    j["absent"] = VoltAbsent(s, i);
    j["nominal"] = VoltChannelNominal(s.settings, i);
    j["warn_low"] = r.warnLow[i];
    j["warn_high"] = r.warnHigh[i];
    j["crit_low"] = r.critLow[i];
    j["crit_high"] = r.critHigh[i];
    j["checked"] = Checked(s, ChannelKind::Volt, i);
    j["warning"] = s.alarm.voltInWarning[i];
    j["critical"] = s.alarm.voltInCritical[i];
    return j;
}

Json TemperatureJson(const System& s, int k) {
    const Readings& r = s.readings;
    Json j = Json::object();
    j["channel"] = k;
    j["label"] = TempLabel(s, k);
    if (!ChipSource(s))
        j["input"] = InputJson(s, ChannelKind::Temp, k);
    // A temperature that was not read has no value (its offset alone is no reading).
    j["celsius"] = r.unread.temp[k] ? Json(nullptr) : Json(r.temp[k]);
    j["display"] = r.unread.temp[k] ? Json(nullptr) : Json(Display(s, r.temp[k]));
    j["source"] = ChipSource(s) ? Json(s.settings.TempSensor[k]) : Json(nullptr);
    // The limits are written as stored, without the conversion that "display" goes through.
    j["warn"] = r.tempWarn[k];
    j["crit"] = r.tempCrit[k];
    j["checked"] = Checked(s, ChannelKind::Temp, k);
    j["warning"] = s.alarm.tempInWarning[k];
    j["critical"] = s.alarm.tempInCritical[k];
    return j;
}

Json FanJson(const System& s, int i) {
    const Readings& r = s.readings;
    const Settings& st = s.settings;
    Json j = Json::object();
    j["channel"] = i;
    j["label"] = Utf8(st.FanLabelText[i]);
    if (!ChipSource(s))
        j["input"] = InputJson(s, ChannelKind::Fan, i);
    j["rpm"] = r.fan[i];
    // Takes both a fan marked present in the settings and a reading that succeeded; "rpm" is
    // written either way.
    j["present"] = st.fanPresent[i] && !r.unread.fan[i];
    j["divisor"] = ChipSource(s) ? Json(s.selections.fanDiv[i]) : Json(nullptr);
    j["warn_below"] = r.fanWarnBelow[i];
    j["crit_below"] = r.fanCritBelow[i];
    j["checked"] = Checked(s, ChannelKind::Fan, i);
    j["warning"] = s.alarm.fanInWarning[i];
    j["critical"] = s.alarm.fanInCritical[i];
    return j;
}

// The report as a document, in the main window's order: the chip (null, then the
// devices, for a source that is no chip), the unit, then the nine voltages, four
// temperatures and three fans.
Json OnceJson(const System& s) {
    Json j = Json::object();
    if (ChipSource(s)) {
        // A braced list of pairs that each start with a string becomes a JSON object, not an array
        // of arrays. The base is cut to its low 16 bits and written as a decimal number: 0x295
        // appears here as 661, in the table as 0x295.
        j["chip"] = {{"id", s.chip.ChipId},
                     {"name", Utf8(ChipName(s).c_str())},
                     {"access", AccessKindName(s)},
                     {"base", static_cast<unsigned>(s.chipAccess.base & 0xFFFF)}};
    } else {
        j["chip"] = nullptr;
        j["devices"] = DevicesJson(s);
    }
    // Made a one-character string because the library would store a bare char as a number, 67 for
    // 'C'.
    j["units"] = std::string(1, Fahrenheit(s) ? 'F' : 'C');
    j["voltages"] = Json::array();
    for (int i = 0; i < kVoltChannels; ++i)
        j["voltages"].push_back(VoltageJson(s, i));
    j["temperatures"] = Json::array();
    for (int k = 0; k < 4; ++k)
        j["temperatures"].push_back(TemperatureJson(s, k));
    j["fans"] = Json::array();
    for (int i = 0; i < 3; ++i)
        j["fans"].push_back(FanJson(s, i));
    return j;
}

}  // namespace

void PrintOnceTable(const System& s, std::FILE* out) {
    const Readings& r = s.readings;
    const Settings& st = s.settings;
    const AlarmState& a = s.alarm;
    if (ChipSource(s)) {
        std::fprintf(out, "%s at %s 0x%X\n", Utf8(ChipName(s).c_str()).c_str(), AccessKindName(s),
                     static_cast<unsigned>(s.chipAccess.base & 0xFFFF));
    } else {
        // The view need not end in a null character, which %s relies on, so it is copied into a
        // string that lives until the call returns.
        const std::string_view devices = s.source->DeviceNames();
        std::fprintf(out, "%s\n", devices.empty() ? "None" : std::string(devices).c_str());
    }
    std::fprintf(out, "Voltage/V\n");
    for (int i = 0; i < 9; ++i) {
        std::fprintf(out, "  %s %8.2lf  %s\n", Column(VoltLabel(s, i)).c_str(), r.volt[i],
                     State(ChannelCheckedValue(st, r, ChannelKind::Volt, i), a.voltInWarning[i],
                           a.voltInCritical[i]));
    }
    // The two escaped bytes are the degree sign in UTF-8, matching the labels' encoding.
    std::fprintf(out, "Temperature/\xC2\xB0%c\n", Fahrenheit(s) ? st.TempUnits : 'C');
    for (int k = 0; k < 4; ++k) {
        // The first temperature has a fixed name in the table, whereas the JSON gives its label
        // from the settings.
        const std::string label = k == 0 ? "Motherboard" : TempLabel(s, k);
        std::fprintf(out, "  %s %8.1lf  %s\n", Column(label).c_str(), Display(s, r.temp[k]),
                     State(ChannelCheckedValue(st, r, ChannelKind::Temp, k), a.tempInWarning[k],
                           a.tempInCritical[k]));
    }
    std::fprintf(out, "Fan Speed/RPM\n");
    for (int i = 0; i < 3; ++i) {
        std::fprintf(out, "  %s %8d  %s\n", Column(Utf8(st.FanLabelText[i])).c_str(), r.fan[i],
                     State(ChannelCheckedValue(st, r, ChannelKind::Fan, i), a.fanInWarning[i],
                           a.fanInCritical[i]));
    }
}

void PrintOnceJson(const System& s, std::FILE* out) {
    std::fputs(ReportJsonText(OnceJson(s)).c_str(), out);
}

}  // namespace kelvora
