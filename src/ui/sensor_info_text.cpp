/*
 * Builds the sensor text by appending to one string, from the chip lines down to the add-on
 * sensors. SensorInfoText first works out which sections apply, answers "None" early when a source
 * that is no chip has nothing to show, and then appends each section in turn. The helpers only
 * ever append, so the order of the calls is the order of the lines.
 */
#include "ui/sensor_info_text.h"

#include <cstdio>

#include "sensors/addon_sensors.h"
#include "sensors/detect.h"
#include "system.h"
#include "text/text_utf8.h"

namespace kelvora {

namespace {

// The arguments go straight to a C variadic function, so callers pass plain numbers and c_str()
// pointers, not std::string objects.
void AppendFormat(std::string& out, const char* format, auto... args) {
    char buffer[160];
    // snprintf returns the length the whole result would have, not what it stored, so the count is
    // capped at the 159 characters that fit beside the 0. A negative return, an error, appends
    // nothing.
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n > 0)
        out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

// Keeps the low 16 bits, so a negative value does not print sign-extended: -1 gives FFFF, not
// FFFFFFFF.
unsigned Low16(int32_t v) {
    return static_cast<unsigned>(v) & 0xFFFF;
}

void AppendChipLine(std::string& out, const System& s) {
    const std::string name = ChipName(s);
    const unsigned base = Low16(s.chipAccess.base);
    // A revision of -1 stands for none; cast to unsigned it would otherwise print as FFFFFFFFh.
    if (s.chip.ChipRevision == -1) {
        AppendFormat(out, "%s %s %Xh\n", name.c_str(), AccessKindName(s), base);
    } else {
        AppendFormat(out, "%s rev %Xh %s %Xh\n", name.c_str(),
                     static_cast<unsigned>(s.chip.ChipRevision), AccessKindName(s), base);
    }
}

// "%Xh" per present sensor, separated by ", ", then the line feed.
template <typename Present, typename Address>
void AppendAddresses(std::string& out, int count, Present present, Address address) {
    bool first = true;
    for (int i = 0; i < count; ++i) {
        if (!present(i))
            continue;
        // The flag follows what was printed, not the index: with only sensors 2 and 5 present, the
        // separator comes once, before sensor 5.
        if (!first)
            out += ", ";
        AppendFormat(out, "%Xh", address(i));
        first = false;
    }
    out += '\n';
}

}  // namespace

std::string SensorInfoText(const System& s) {
    const bool lm75 = AnyLm75(s) == 1;
    const bool max1617 = AnyMax1617(s) == 1;
    // The chip lines belong to a source that is a monitor chip.
    const bool chip = s.source->Applies(SourceFeature::ChipLines);
    // A source that is no chip names the devices its channels come from, in one line.
    const std::string_view devices = chip ? std::string_view() : s.source->DeviceNames();
    if (!chip && devices.empty() && !lm75 && !max1617)
        return "None";
    std::string out;
    if (!devices.empty()) {
        out += Utf8ToCp1252(devices);
        out += '\n';
    }
    if (chip && s.chip.ChipId != 0)
        AppendChipLine(out, s);
    if (chip && s.chip.SuperIoCode != 0) {
        AppendFormat(out, "%s ISA port %Xh\n", SuperIoName(s).c_str(),
                     Low16(s.chipAccess.sioRuntimeBase));
    }
    if (lm75) {
        out += "LM75 SMBus address ";
        AppendAddresses(
            out, 8, [&](int i) { return Lm75Present(s, i); }, [](int i) { return Lm75Address(i); });
    }
    if (max1617) {
        AppendFormat(out, "%s SMBus address ", Max1617Name(s));
        AppendAddresses(
            out, 9, [&](int i) { return Max1617Present(s, i); },
            [&](int i) { return Max1617Address(s, i); });
    }
    return out;
}

}  // namespace kelvora
