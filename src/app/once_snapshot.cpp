#include "app/once_snapshot.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "monitor/channel_checked.h"
#include "sensors/detect.h"
#include "settings/display_unit.h"
#include "settings/voltage_channels.h"
#include "system.h"
#include "text/text_utf8.h"

namespace kelvora {

namespace {

// A JSON document written as the report's writer lays it out (two spaces of indent
// per level, "key": value, one member or element per line), into a fixed buffer.
// Writing stops at the end of the buffer, and the document is then marked as cut.
class SnapshotWriter {
  public:
    explicit SnapshotWriter(OnceSnapshotBuffer& buffer) : out_(buffer.bytes) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // The next member's name; its value follows.
    SnapshotWriter& Key(const char* name) {
        Element();
        String(name, std::strlen(name), false);
        Put(": ", 2);
        keyed_ = true;
        return *this;
    }

    // Text of the program's code page 1252, written as UTF-8.
    void Cp1252(const char* text) {
        Element();
        String(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0, true);
    }
    void Ascii(const char* text) {
        Element();
        String(text, std::strlen(text), false);
    }
    // Text the system gives as it stands (an input's name): UTF-8.
    void Bytes(std::string_view text) {
        Element();
        String(text.data(), text.size(), false);
    }
    void Null() {
        Element();
        Put("null", 4);
    }
    void Bool(bool value) {
        Element();
        value ? Put("true", 4) : Put("false", 5);
    }
    void Int(long long value) {
        Element();
        char digits[24];
        const int n = std::snprintf(digits, sizeof digits, "%lld", value);
        Put(digits, static_cast<size_t>(n));
    }
    // The shortest digits that read back as the same double, by the library's own
    // number writer, so that the report and the snapshot agree to the last digit; a
    // value that is not a finite number is null.
    void Double(double value) {
        Element();
        if (!std::isfinite(value)) {
            Put("null", 4);
            return;
        }
        char digits[64];
        const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
        Put(digits, static_cast<size_t>(end - digits));
    }

    std::string_view Text() {
        Put("\n", 1);
        return cut_ ? std::string_view() : std::string_view(out_, used_);
    }

  private:
    static constexpr int kMostDepth = 8;

    void Put(const char* bytes, size_t n) {
        if (cut_ || n > kOnceSnapshotBytes - used_) {
            cut_ = true;
            return;
        }
        std::memcpy(out_ + used_, bytes, n);
        used_ += n;
    }
    void Indent() {
        Put("\n", 1);
        for (int i = 0; i < depth_; ++i)
            Put("  ", 2);
    }
    // Before a value or a member: a comma after the previous one and the line of its
    // own (not for the value of a member, which follows its name).
    void Element() {
        if (keyed_) {
            keyed_ = false;
            return;
        }
        if (depth_ == 0)
            return;
        if (!empty_[depth_])
            Put(",", 1);
        empty_[depth_] = false;
        Indent();
    }
    void Open(char bracket) {
        Element();
        Put(&bracket, 1);
        if (depth_ + 1 >= kMostDepth) {
            cut_ = true;
            return;
        }
        empty_[++depth_] = true;
    }
    void Close(char bracket) {
        const bool empty = empty_[depth_];
        --depth_;
        if (!empty)
            Indent();
        Put(&bracket, 1);
    }
    // A string, each character escaped as the library escapes it: the quotation
    // mark, the reverse solidus and the control characters below U+0020.
    void String(const char* text, size_t n, bool cp1252) {
        Put("\"", 1);
        for (size_t i = 0; i < n; ++i) {
            char utf8[4];
            size_t bytes = 1;
            utf8[0] = text[i];
            if (cp1252)
                bytes = Cp1252ToUtf8Into(std::string_view(text + i, 1), utf8, sizeof utf8);
            if (bytes == 1)
                Escaped(static_cast<unsigned char>(utf8[0]));
            else
                Put(utf8, bytes);
        }
        Put("\"", 1);
    }
    void Escaped(unsigned char c) {
        static constexpr struct {
            unsigned char c;
            char escape;
        } kShort[] = {{'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\f', 'f'},
                      {'\r', 'r'}, {'"', '"'},  {'\\', '\\'}};
        for (const auto& e : kShort) {
            if (e.c == c) {
                const char pair[2] = {'\\', e.escape};
                Put(pair, 2);
                return;
            }
        }
        if (c <= 0x1F) {
            char code[8];
            const int len = std::snprintf(code, sizeof code, "\\u%04x", c);
            Put(code, static_cast<size_t>(len));
            return;
        }
        const char byte = static_cast<char>(c);
        Put(&byte, 1);
    }

    char* out_;
    size_t used_ = 0;
    int depth_ = 0;
    bool empty_[kMostDepth] = {};
    bool keyed_ = false;
    bool cut_ = false;
};

// Whether the channels are the board chip's: a source that is no chip has no chip
// record, fan divisors or source codes, and names its inputs instead.
bool ChipSource(const System& s) {
    return s.source->Applies(SourceFeature::ChipRegisters);
}

// The input that feeds the channel, or null, for a source that is no chip.
void Input(SnapshotWriter& w, const System& s, ChannelKind kind, int channel) {
    if (ChipSource(s))
        return;
    const std::string_view name = s.source->InputName(kind, channel);
    w.Key("input");
    name.empty() ? w.Null() : w.Bytes(name);
}

void Voltage(SnapshotWriter& w, const System& s, int i) {
    const Readings& r = s.readings;
    w.BeginObject();
    w.Key("channel").Int(i);
    w.Key("label").Cp1252(s.settings.VoltNames[i]);
    Input(w, s, ChannelKind::Volt, i);
    w.Key("value").Double(r.volt[i]);
    w.Key("absent").Bool(!s.source->Has(ChannelKind::Volt, i) || r.unread.volt[i]);
    w.Key("nominal").Double(VoltChannelNominal(s.settings, i));
    w.Key("warn_low").Double(r.warnLow[i]);
    w.Key("warn_high").Double(r.warnHigh[i]);
    w.Key("crit_low").Double(r.critLow[i]);
    w.Key("crit_high").Double(r.critHigh[i]);
    w.Key("checked").Bool(ChannelChecked(s.settings, r, ChannelKind::Volt, i));
    w.Key("warning").Bool(s.alarm.voltInWarning[i]);
    w.Key("critical").Bool(s.alarm.voltInCritical[i]);
    w.EndObject();
}

void Temperature(SnapshotWriter& w, const System& s, int k) {
    const Readings& r = s.readings;
    w.BeginObject();
    w.Key("channel").Int(k);
    w.Key("label").Cp1252(s.settings.TempNames[k]);
    Input(w, s, ChannelKind::Temp, k);
    // A temperature that was not read has no value (its offset alone is no reading).
    if (r.unread.temp[k]) {
        w.Key("celsius").Null();
        w.Key("display").Null();
    } else {
        w.Key("celsius").Double(r.temp[k]);
        w.Key("display").Double(ToDisplayUnit(s.settings, r.temp[k]));
    }
    w.Key("source");
    ChipSource(s) ? w.Int(s.settings.TempSensor[k]) : w.Null();
    w.Key("warn").Int(r.tempWarn[k]);
    w.Key("crit").Int(r.tempCrit[k]);
    w.Key("checked").Bool(ChannelChecked(s.settings, r, ChannelKind::Temp, k));
    w.Key("warning").Bool(s.alarm.tempInWarning[k]);
    w.Key("critical").Bool(s.alarm.tempInCritical[k]);
    w.EndObject();
}

void Fan(SnapshotWriter& w, const System& s, int i) {
    const Readings& r = s.readings;
    const Settings& st = s.settings;
    w.BeginObject();
    w.Key("channel").Int(i);
    w.Key("label").Cp1252(st.FanLabelText[i]);
    Input(w, s, ChannelKind::Fan, i);
    w.Key("rpm").Int(r.fan[i]);
    w.Key("present").Bool(st.fanPresent[i] && !r.unread.fan[i]);
    w.Key("divisor");
    ChipSource(s) ? w.Int(s.selections.fanDiv[i]) : w.Null();
    w.Key("warn_below").Int(r.fanWarnBelow[i]);
    w.Key("crit_below").Int(r.fanCritBelow[i]);
    w.Key("checked").Bool(ChannelChecked(st, r, ChannelKind::Fan, i));
    w.Key("warning").Bool(s.alarm.fanInWarning[i]);
    w.Key("critical").Bool(s.alarm.fanInCritical[i]);
    w.EndObject();
}

// The chip, or for a source that is no chip null and the devices it lists.
void Chip(SnapshotWriter& w, const System& s) {
    w.Key("chip");
    if (!ChipSource(s)) {
        w.Null();
        w.Key("devices");
        w.BeginArray();
        std::string_view names = s.source->DeviceNames();
        while (!names.empty()) {
            const size_t comma = names.find(", ");
            w.Bytes(names.substr(0, comma));
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
        }
        w.EndArray();
        return;
    }
    w.BeginObject();
    w.Key("id").Int(s.chip.ChipId);
    w.Key("name").Cp1252(ChipNameFor(s.chip.ChipId, s.chip.ChipCompanyId));
    w.Key("access").Ascii(AccessKindName(s));
    w.Key("base").Int(s.chipAccess.base & 0xFFFF);
    w.EndObject();
}

}  // namespace

std::string_view FormatOnceSnapshot(const System& s, OnceSnapshotBuffer& buffer) {
    SnapshotWriter w(buffer);
    w.BeginObject();
    Chip(w, s);
    const char units[2] = {s.settings.TempUnits != 'C' ? 'F' : 'C', '\0'};
    w.Key("units").Ascii(units);
    w.Key("voltages");
    w.BeginArray();
    for (int i = 0; i < kVoltChannelCount; ++i)
        Voltage(w, s, i);
    w.EndArray();
    w.Key("temperatures");
    w.BeginArray();
    for (int k = 0; k < kTempChannelCount; ++k)
        Temperature(w, s, k);
    w.EndArray();
    w.Key("fans");
    w.BeginArray();
    for (int i = 0; i < kFanChannelCount; ++i)
        Fan(w, s, i);
    w.EndArray();
    w.EndObject();
    return w.Text();
}

}  // namespace kelvora
