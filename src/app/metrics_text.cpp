/*
 * Formats the readings, limits and alarm state as metrics text: for each family a HELP and a TYPE
 * line, then its samples. Format empties one member string and lets a Writer append to it, family
 * by family. Writer::Family sets the name that the sample methods after it write, so it has to be
 * called before them. Exported decides which channels are listed, and a channel without a value is
 * left out of that family as well. The view Format returns points into the member string and holds
 * only until the next call.
 */
#include "app/metrics_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "monitor/channel_checked.h"
#include "sensors/detect.h"
#include "settings/voltage_channels.h"
#include "system.h"
#include "text/text_utf8.h"
#include "ui/info_text.h"

namespace kelvora {

namespace {

// Room for the whole text of a board with every channel present and long labels: the
// buffer never grows after the first cycle.
constexpr size_t kTextCapacity = 32 * 1024;
// The longest label converted: a registry value longer than this is cut at a character.
constexpr size_t kLabelBytes = 512;

// These words become the value of the kind label, so changing one gives the samples a new identity
// for whoever collects them.
const char* KindName(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Volt:
            return "voltage";
        case ChannelKind::Temp:
            return "temperature";
        case ChannelKind::Fan:
            break;
    }
    return "fan";
}

// The label of a channel as the one-shot report gives it, in UTF-8.
std::string_view ChannelLabel(const System& s, ChannelKind kind, int ch, char* buf) {
    const char* cp1252 = nullptr;
    switch (kind) {
        case ChannelKind::Volt:
            cp1252 = s.settings.VoltNames[ch];
            break;
        case ChannelKind::Temp:
            cp1252 = s.settings.TempNames[ch];
            break;
        case ChannelKind::Fan:
            cp1252 = s.settings.FanLabelText[ch];
            break;
    }
    // A channel without a label text gets an empty view, which ends up as label="" in the sample.
    if (cp1252 == nullptr)
        return {};
    // The view points into `buf`, so it is good only as long as the caller's buffer, which needs
    // room for kLabelBytes.
    return {buf, Cp1252ToUtf8Into(cp1252, buf, kLabelBytes)};
}

// The channels the families list: a voltage with an input that reads, a temperature
// with a source, a present fan (as the main window enables them).
bool Exported(const System& s, ChannelKind kind, int ch) {
    const Readings& r = s.readings;
    switch (kind) {
        case ChannelKind::Volt:
            return s.source->Has(kind, ch) && !r.unread.volt[ch];
        case ChannelKind::Temp:
            return s.source->Has(kind, ch) && !r.unread.temp[ch];
        case ChannelKind::Fan:
            break;
    }
    // A fan is judged by the settings' fanPresent and not by the source's Has, unlike the other
    // two kinds.
    return s.settings.fanPresent[ch] && !r.unread.fan[ch];
}

// Passes on the flags held in the alarm state; no reading is compared with a limit here.
bool Warning(const System& s, ChannelKind kind, int ch) {
    switch (kind) {
        case ChannelKind::Volt:
            return s.alarm.voltInWarning[ch];
        case ChannelKind::Temp:
            return s.alarm.tempInWarning[ch];
        case ChannelKind::Fan:
            break;
    }
    return s.alarm.fanInWarning[ch];
}

// A channel's value or limit; NaN when it has none (a nominal voltage the settings
// leave open, which the one-shot report gives as null).
using ChannelValue = double (*)(const System& s, int ch);

// Holds references to the output string and the System, so it must not outlive either.
class Writer {
  public:
    Writer(std::string& out, const System& s) : out_(out), s_(s) {}

    // Only the pointer to `name` is kept, so the name must stay valid until the next Family; the
    // callers pass literals. `help` is written without escaping and so must hold no line break or
    // backslash.
    void Family(const char* name, const char* type, const char* help) {
        name_ = name;
        out_ += "# HELP ";
        out_ += name;
        out_ += ' ';
        out_ += help;
        out_ += "\n# TYPE ";
        out_ += name;
        out_ += ' ';
        out_ += type;
        out_ += '\n';
    }

    // One sample per exported channel of `kind`; a channel whose value is NaN has none.
    void Channels(ChannelKind kind, ChannelValue value, bool withKind = false) {
        for (int ch = 0; ch < ChannelCountOf(kind); ++ch) {
            if (!Exported(s_, kind, ch))
                continue;
            const double v = value(s_, ch);
            // Tested before ChannelSample writes anything, so that a skipped channel leaves no
            // half line behind. An infinite value is not skipped.
            if (std::isnan(v))
                continue;
            ChannelSample(kind, ch, withKind);
            AppendMetricValue(out_, v);
            out_ += '\n';
        }
    }

    // Puts the three kinds into one family. Channel numbers start at 0 for each kind, so the kind
    // label is what keeps voltage 0 and fan 0 apart when their labels are equal.
    void Flags(bool (*flag)(const System& s, ChannelKind kind, int ch)) {
        for (const ChannelKind kind : {ChannelKind::Volt, ChannelKind::Temp, ChannelKind::Fan}) {
            for (int ch = 0; ch < ChannelCountOf(kind); ++ch) {
                if (!Exported(s_, kind, ch))
                    continue;
                ChannelSample(kind, ch, true);
                out_ += flag(s_, kind, ch) ? "1\n" : "0\n";
            }
        }
    }

    void Plain(double value) {
        out_ += name_;
        out_ += ' ';
        AppendMetricValue(out_, value);
        out_ += '\n';
    }

    // A sample with the labels given as name and value pairs, all strings.
    void Labelled(std::initializer_list<std::pair<const char*, std::string_view>> labels,
                  double value) {
        out_ += name_;
        // Opens the braces before the first pair and becomes a comma after it: pairs a, 1 and b, 2
        // give {a="1",b="2"}. An empty list would leave the opening brace out, so at least one
        // pair is needed.
        char separator = '{';
        for (const auto& [label, text] : labels) {
            out_ += separator;
            out_ += label;
            out_ += "=\"";
            AppendLabelValue(out_, text);
            out_ += '"';
            separator = ',';
        }
        out_ += "} ";
        AppendMetricValue(out_, value);
        out_ += '\n';
    }

  private:
    void ChannelSample(ChannelKind kind, int ch, bool withKind) {
        out_ += name_;
        out_ += "{channel=\"";
        char digits[8];
        // to_chars writes no terminating zero, so the digits are appended up to the end it
        // returns.
        const auto end = std::to_chars(digits, digits + sizeof digits, ch).ptr;
        out_.append(digits, end);
        out_ += "\",label=\"";
        char label[kLabelBytes];
        AppendLabelValue(out_, ChannelLabel(s_, kind, ch, label));
        if (withKind) {
            // Closes the quote of the label and leaves its own open, so that both forms share the
            // ending below: {channel="0",label="CPU",kind="fan"} or the same without kind.
            out_ += "\",kind=\"";
            out_ += KindName(kind);
        }
        out_ += "\"} ";
    }

    std::string& out_;
    const System& s_;
    const char* name_ = "";
};

// The lambdas here and in the next two functions capture nothing, because ChannelValue is a plain
// function pointer; one with a capture would not convert to it.
void VoltageFamilies(Writer& w) {
    constexpr ChannelKind V = ChannelKind::Volt;
    w.Family("kelvora_voltage_volts", "gauge", "The voltage the channel reads, in volts.");
    w.Channels(V, [](const System& s, int ch) { return s.readings.volt[ch]; });
    w.Family("kelvora_voltage_nominal_volts", "gauge",
             "The voltage the channel should read, in volts.");
    // A channel without a nominal voltage has no sample here but can still appear in the other
    // voltage families.
    w.Channels(V, [](const System& s, int ch) { return VoltChannelNominal(s.settings, ch); });
    w.Family("kelvora_voltage_warn_low_volts", "gauge",
             "The lower warning limit of the voltage, in volts.");
    w.Channels(V, [](const System& s, int ch) { return s.readings.warnLow[ch]; });
    w.Family("kelvora_voltage_warn_high_volts", "gauge",
             "The upper warning limit of the voltage, in volts.");
    w.Channels(V, [](const System& s, int ch) { return s.readings.warnHigh[ch]; });
    w.Family("kelvora_voltage_crit_low_volts", "gauge",
             "The lower critical limit of the voltage, in volts.");
    w.Channels(V, [](const System& s, int ch) { return s.readings.critLow[ch]; });
    w.Family("kelvora_voltage_crit_high_volts", "gauge",
             "The upper critical limit of the voltage, in volts.");
    w.Channels(V, [](const System& s, int ch) { return s.readings.critHigh[ch]; });
}

void TemperatureFamilies(Writer& w) {
    constexpr ChannelKind T = ChannelKind::Temp;
    w.Family("kelvora_temperature_celsius", "gauge",
             "The temperature the channel reads, in degrees Celsius.");
    w.Channels(T, [](const System& s, int ch) { return s.readings.temp[ch]; });
    w.Family("kelvora_temperature_warn_celsius", "gauge",
             "The warning limit of the temperature, in degrees Celsius.");
    // The cast makes the lambda return double, which the conversion to ChannelValue requires
    // exactly.
    w.Channels(T, [](const System& s, int ch) { return double(s.readings.tempWarn[ch]); });
    w.Family("kelvora_temperature_crit_celsius", "gauge",
             "The critical limit of the temperature, in degrees Celsius.");
    w.Channels(T, [](const System& s, int ch) { return double(s.readings.tempCrit[ch]); });
}

// Fans have lower limits only, so there is no family for an upper one.
void FanFamilies(Writer& w) {
    constexpr ChannelKind F = ChannelKind::Fan;
    w.Family("kelvora_fan_rpm", "gauge", "The fan's speed, in revolutions per minute.");
    w.Channels(F, [](const System& s, int ch) { return double(s.readings.fan[ch]); });
    w.Family("kelvora_fan_warn_below_rpm", "gauge",
             "The speed below which the fan warns, in revolutions per minute.");
    w.Channels(F, [](const System& s, int ch) { return double(s.readings.fanWarnBelow[ch]); });
    w.Family("kelvora_fan_crit_below_rpm", "gauge",
             "The speed below which the fan is critical, in revolutions per minute.");
    w.Channels(F, [](const System& s, int ch) { return double(s.readings.fanCritBelow[ch]); });
}

void TestFamilies(Writer& w, const System& s, uint64_t cycles) {
    w.Family("kelvora_channel_checked", "gauge",
             "Whether the channel is tested against its limits (1) or not (0).");
    // Fits ChannelChecked, which takes the settings and the readings separately, to the signature
    // that Flags calls; Warning has that signature already.
    w.Flags([](const System& sys, ChannelKind kind, int ch) {
        return ChannelChecked(sys.settings, sys.readings, kind, ch);
    });
    w.Family("kelvora_channel_warning", "gauge",
             "Whether the checked channel is past its warning limit in the latest cycle.");
    w.Flags(Warning);
    // The two counts of consecutive cycles are gauges because they can fall again; the total below
    // is a counter because it only grows.
    w.Family("kelvora_warning_cycles", "gauge",
             "The consecutive cycles with a channel past its warning limit.");
    w.Plain(s.alarm.warningCount);
    w.Family("kelvora_critical_cycles", "gauge",
             "The consecutive cycles with a channel past its critical limit.");
    w.Plain(s.alarm.criticalCount);
    w.Family("kelvora_cycles_total", "counter", "The monitor cycles run since the start.");
    w.Plain(static_cast<double>(cycles));
}

}  // namespace

MetricsText::MetricsText() {
    text_.reserve(kTextCapacity);
}

std::string_view MetricsText::Format(const System& s, uint64_t cycles) {
    const bool chip = s.source->Applies(SourceFeature::ChipRegisters);
    // The names are converted on the first call and reused, so a name that changes later does not
    // show. chipName_ stays empty if the source has no chip registers at that time.
    if (!namesTaken_) {
        if (chip)
            chipName_ = Cp1252ToUtf8(ChipName(s));
        cpuName_ = Cp1252ToUtf8(InfoCpuNameText(s.cpu));
        namesTaken_ = true;
    }
    // Ends the life of the view an earlier call returned.
    text_.clear();
    Writer w(text_, s);
    VoltageFamilies(w);
    TemperatureFamilies(w);
    FanFamilies(w);
    TestFamilies(w, s, cycles);
    // An info family carries its facts in the labels, and its value is a constant 1.
    w.Family("kelvora_chip_info", "gauge",
             "What the channels come from: the monitor chip, its access and base, or the "
             "sensor devices.");
    if (chip) {
        char base[8];
        // The mask keeps the base to 16 bits, so the longest text is "0xFFFF": six characters and
        // the terminating zero fit into the eight bytes.
        std::snprintf(base, sizeof base, "0x%X", static_cast<unsigned>(s.chipAccess.base & 0xFFFF));
        w.Labelled({{"name", chipName_}, {"access", AccessKindName(s)}, {"base", base}}, 1);
    } else {
        // Without a chip the labels access and base are kept but empty, so the family has the same
        // label names in both cases.
        w.Labelled({{"name", s.source->DeviceNames()}, {"access", ""}, {"base", ""}}, 1);
    }
    w.Family("kelvora_cpu_info", "gauge", "The processor: its vendor and name.");
    // Unlike the names above, the vendor is converted on each call, into a local buffer that lasts
    // until Labelled has copied it into the text.
    char vendor[kLabelBytes];
    const std::string_view vendorText(vendor,
                                      Cp1252ToUtf8Into(s.cpu.CpuVendor, vendor, kLabelBytes));
    w.Labelled({{"vendor", vendorText}, {"name", cpuName_}}, 1);
    return text_;
}

void AppendMetricValue(std::string& out, double value) {
    // The text format spells these values NaN, +Inf and -Inf, which is not how to_chars writes
    // them, so they are handled first.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "+Inf" : "-Inf";
        return;
    }
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale: 12.1 stays 12.1, and 100000 becomes 1e+05. The longest such text has 24
    // characters, so 32 are enough.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Escapes the backslash, the quote and the line break, which would otherwise end or garble the
// quoted value: CPU "A" becomes CPU \"A\". Going byte by byte does not harm UTF-8, since the bytes
// of a multi-byte character are 0x80 or above and match none of the three.
void AppendLabelValue(std::string& out, std::string_view utf8) {
    for (const char c : utf8) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
                break;
        }
    }
}

}  // namespace kelvora
