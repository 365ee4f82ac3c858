/*
 * Produces the entries, each a source code with its text, that the temperature source lists hold.
 * TemperatureSources puts the list together in a fixed order: its helpers test which chip
 * temperatures, sensors and channels exist and append them through Add. For a source without chip
 * registers, MappedTemperatureInput instead gives one entry per channel, its text taken from
 * MappedInputText and converted to code page 1252.
 */
#include "ui/temp_sources.h"

#include <cstdio>
#include <string>

#include "sensors/addon_sensors.h"
#include "sensors/detect.h"
#include "system.h"
#include "text/text_utf8.h"

namespace kelvora {

namespace {

constexpr int32_t kNoSource = 0;
constexpr int32_t kChipTempFirst = 0x10;       // + n: the chip's temperature n
constexpr int32_t kLm75First = 0x20;           // + i: LM75-class sensor i
// Neighbouring channels are 16 codes apart, so the 9 sensors of one never run into the next:
// sensor 2 on channel 1 gets 0x30 + 0x10 + 2 = 0x42.
constexpr int32_t kMax1617First = 0x30;        // + 16 x channel + i
constexpr int32_t kMax1617ChannelStep = 0x10;  // the channel's weight in the code
constexpr int kLm75Sensors = 8;
constexpr int kMax1617Sensors = 9;

// The board formulas, offered with a monitor chip.
struct Formula {
    int32_t code;
    const char* text;
};
constexpr Formula kFormulas[] = {{0xF0, "Asus CUSL2"}, {0xF1, "Tekram"}};

// The text is formatted into 64 bytes, so anything past 63 characters is cut.
void Add(std::vector<ListEntry>& out, int32_t code, const char* format, auto... args) {
    char text[64];
    if constexpr (sizeof...(args) == 0)
        std::snprintf(text, sizeof text, "%s", format);  // a name, no format
    else
        std::snprintf(text, sizeof text, format, args...);
    out.push_back(ListEntry{code, text});
}

// A chip with at most one temperature gets a single unnumbered entry, even when the count is 0.
// With three, the texts end in :1, :2 and :3 and the codes are 0x10, 0x11 and 0x12.
void AddChipTemperatures(std::vector<ListEntry>& out, const System& s) {
    const std::string name = ChipName(s);
    const int32_t count = s.profile.tempCount;
    if (count > 1) {
        Add(out, kChipTempFirst, "%s:1", name.c_str());
    } else {
        Add(out, kChipTempFirst, "%s", name.c_str());
    }
    for (int n = 2; n <= count; ++n)
        Add(out, kChipTempFirst + n - 1, "%s:%d", name.c_str(), n);
}

void AddLm75Sensors(std::vector<ListEntry>& out, const System& s) {
    for (int i = 0; i < kLm75Sensors; ++i) {
        if (Lm75Present(s, i) == 1)
            Add(out, kLm75First + i, "LM75|%d", i);
    }
}

void AddMax1617Channels(std::vector<ListEntry>& out, const System& s) {
    const char* name = Max1617Name(s);
    const int channels = Max1617ChannelCount(s);
    for (int i = 0; i < kMax1617Sensors; ++i) {
        if (Max1617Present(s, i) != 1)
            continue;
        for (int c = 0; c < channels; ++c)
            Add(out, kMax1617First + kMax1617ChannelStep * c + i, "%s|%d:%d", name, i, c);
    }
}

}  // namespace

std::vector<ListEntry> TemperatureSources(const System& s) {
    std::vector<ListEntry> out;
    const bool chip = s.source->Applies(SourceFeature::ChipRegisters) && s.chip.ChipId != 0;
    const bool formulas = chip && s.source->Applies(SourceFeature::BoardFormulas);
    Add(out, kNoSource, "None");
    if (chip)
        AddChipTemperatures(out, s);
    AddLm75Sensors(out, s);
    AddMax1617Channels(out, s);
    if (formulas) {
        for (const Formula& f : kFormulas)
            Add(out, f.code, "%s", f.text);
    }
    return out;
}

std::string MappedInputText(std::string_view input, std::string_view label) {
    if (!label.empty())
        return std::string(label);
    const size_t slash = input.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(input);
    const std::string_view device = input.substr(0, slash);
    const std::string_view feature = input.substr(slash + 1);
    const std::string_view driver = device.substr(0, device.find('-'));
    // The number runs from the first digit to the end of the name, so temp2 gives 2; an input
    // without digits keeps its whole name.
    const size_t digits = feature.find_first_of("0123456789");
    const std::string_view number =
        digits == std::string_view::npos ? feature : feature.substr(digits);
    return std::string(driver) + ":" + std::string(number);
}

ListEntry MappedTemperatureInput(const System& s, int channel) {
    const int32_t stored = s.settings.TempSensor[channel];
    if (!s.source->Has(ChannelKind::Temp, channel))
        return {stored, "None"};
    const std::string text = MappedInputText(s.source->InputName(ChannelKind::Temp, channel),
                                             s.source->Label(ChannelKind::Temp, channel));
    // The text is empty only when the label and the input name both are; the list then still shows
    // a word.
    return {stored, text.empty() ? std::string("Input") : Utf8ToCp1252(text)};
}

}  // namespace kelvora
