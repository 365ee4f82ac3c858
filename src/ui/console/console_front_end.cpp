/*
 * Formats one monitoring cycle as text: time and alarm counts, three rows of voltages, a row of
 * temperatures, a row of fans and the tooltip. Report appends each piece to the caller's buffer,
 * and Lines, called last, ends the text and returns a view of it. ConsoleFrontEnd lends its own
 * member buffer, so the view it writes out holds until the next cycle formats over it.
 */
#include "ui/console/console_front_end.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "monitor/channel_checked.h"
#include "platform/clock.h"
#include "settings/display_unit.h"
#include "settings/voltage_channels.h"
#include "system.h"
#include "text/text_utf8.h"
#include "ui/tray_state.h"

namespace kelvora {

namespace {

// The report being formatted: appends stop at the end of the buffer.
class Report {
  public:
    explicit Report(char (&buffer)[kConsoleReportBytes]) : buffer_(buffer) {}

    [[gnu::format(printf, 2, 3)]] void Printf(const char* format, ...) {
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer_ + used_, Room(), format, args);
        va_end(args);
        // vsnprintf returns the length it wanted, not what it stored. With 10 bytes of room and 15
        // wanted, 9 are stored and used_ grows by 9; the next append overwrites the terminating 0.
        if (n > 0)
            used_ += std::min(static_cast<size_t>(n), Room() > 0 ? Room() - 1 : 0);
    }

    // A label of the program (code page 1252) as a UTF-8 column of `width`
    // characters: cut to that many characters before the conversion, so no
    // character is split, and padded by characters, not bytes.
    void Field(const char* text, size_t width) {
        const std::string_view cp1252(text != nullptr ? text : "");
        const std::string_view shown = cp1252.substr(0, width);
        used_ += Cp1252ToUtf8Into(shown, buffer_ + used_, Room() > 0 ? Room() - 1 : 0);
        // One code page 1252 byte is one character, so the padding counts the source. A
        // four-letter label with one umlaut takes five bytes in UTF-8 and still gets two spaces in
        // a column of 6.
        for (size_t n = shown.size(); n < width; ++n)
            Printf(" ");
    }

    // The text must not be null; unlike Field, this makes no empty string of it.
    void Text(const char* cp1252) {
        used_ += Cp1252ToUtf8Into(cp1252, buffer_ + used_, Room() > 0 ? Room() - 1 : 0);
    }

    // In a full buffer used_ is 2047, and the line feed takes the last byte, where the terminating
    // 0 stood. The result is therefore a view with a length, not a C string.
    std::string_view Lines() {
        if (used_ > 0 && buffer_[used_ - 1] != '\n') {
            used_ = std::min(used_, kConsoleReportBytes - 1);
            buffer_[used_++] = '\n';  // a cut report still ends its line
        }
        return std::string_view(buffer_, used_);
    }

  private:
    // Counts the byte that the terminating 0 needs, hence the Room() - 1 in the appends. It stays
    // at least 1 until Lines adds its line feed.
    size_t Room() const { return kConsoleReportBytes - used_; }

    char (&buffer_)[kConsoleReportBytes];
    size_t used_ = 0;
};

// A channel's state as the main window's lamps show it: critical over warning.
const char* State(int32_t checked, int32_t inWarning, int32_t inCritical) {
    // Tested first, so an unchecked channel reads as off even if an alarm flag is set. The four
    // results are equally wide, which keeps the columns aligned.
    if (checked == 0)
        return "off ";
    if (inCritical != 0)
        return "CRIT";
    return inWarning != 0 ? "WARN" : "ok  ";
}

}  // namespace

std::string_view FormatConsoleCycle(System& s, const TrayState& tray,
                                    char (&buffer)[kConsoleReportBytes]) {
    const Settings& st = s.settings;
    const Readings& r = s.readings;
    const AlarmState& a = s.alarm;
    const LocalTime t = s.platform.clock->Now();
    Report out(buffer);
    out.Printf("%04d-%02d-%02d %02d:%02d:%02d  warnings %d  critical %d\n", t.year, t.month, t.day,
               t.hour, t.minute, t.second, a.warningCount, a.criticalCount);
    for (int i = 0; i < 9; ++i) {
        out.Printf("  ");
        out.Field(VoltChannelLabel(st, i), 6);
        out.Printf("%7.2f V %s", r.volt[i],
                   State(ChannelCheckedValue(st, r, ChannelKind::Volt, i), a.voltInWarning[i],
                         a.voltInCritical[i]));
        if (i % 3 == 2)
            out.Printf("\n");
    }
    for (int i = 0; i < 4; ++i) {
        out.Printf("  ");
        out.Field(st.TempNames[i], 6);
        // The degree sign is given as its two UTF-8 bytes because Printf, unlike Field and Text,
        // converts nothing.
        out.Printf("%6.1f \xC2\xB0%c %s", ToDisplayUnit(st, r.temp[i]),
                   st.TempUnits == 'C' ? 'C' : 'F',
                   State(ChannelCheckedValue(st, r, ChannelKind::Temp, i), a.tempInWarning[i],
                         a.tempInCritical[i]));
    }
    out.Printf("\n");
    for (int i = 0; i < 3; ++i) {
        out.Printf("  ");
        out.Field(st.FanLabelText[i], 6);
        out.Printf("%5d rpm %s", r.fan[i],
                   State(ChannelCheckedValue(st, r, ChannelKind::Fan, i), a.fanInWarning[i],
                         a.fanInCritical[i]));
    }
    out.Printf("\n  tooltip: ");
    out.Text(tray.toolTip);
    out.Printf("\n");
    return out.Lines();
}

std::string ConsoleCycleText(System& s, const TrayState& tray) {
    char buffer[kConsoleReportBytes];
    // The string copies the report before the local buffer goes out of scope.
    return std::string(FormatConsoleCycle(s, tray, buffer));
}

void ConsoleFrontEnd::CycleDone(const TrayState& tray) {
    out_.Write(FormatConsoleCycle(s_, tray, report_));
}

}  // namespace kelvora
