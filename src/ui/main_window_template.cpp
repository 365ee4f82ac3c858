#include "ui/main_window_template.h"

#include <array>

#include "settings/voltage_channels.h"

namespace kelvora {

namespace {

constexpr int16_t kRowPitch = 15;
constexpr int16_t kTextHeight = 8;
constexpr int16_t kLampSide = 20;

// A column of a channel group: the first control's id, its x and width.
struct Column {
    int firstId;
    int16_t x;
    int16_t width;
};

// One group of channels as the dialog lays it out: rows kRowPitch apart from
// firstRowY, one check box, value text and lamp per row.
struct ChannelGroupLayout {
    int titleId;
    const char* title;
    DialogRect titleRect;
    DialogRect lineRect;
    int rows;
    int16_t firstRowY;
    Column checks, values, lamps;
    // The check boxes' texts in the resource; the empty ones are set at run time
    // (the voltage labels, temperature and fan names).
    std::array<const char*, 9> checkTexts;
};

// clang-format off
constexpr ChannelGroupLayout kGroups[] = {
    {kNoControlId, "Voltage/V", {5, 5, 35, 8}, {45, 10, 50, 1}, 9, 20,
     {kCheckVoltFirst, 10, 40}, {kValueVoltFirst, 55, 20}, {kLampVoltFirst, 80, kLampSide},
     {kFixedVoltLabels[0], kFixedVoltLabels[1], kFixedVoltLabels[2], kFixedVoltLabels[3],
      kFixedVoltLabels[4], kFixedVoltLabels[5], kFixedVoltLabels[6], kFixedVoltLabels[7],
      kFixedVoltLabels[8]}},
    {kTempTitleId, "Temperature/\xB0" "C", {100, 5, 55, 8}, {155, 10, 45, 1}, 4, 20,
     {kCheckTempFirst, 105, 55}, {kValueTempFirst, 160, 20}, {kLampTempFirst, 185, kLampSide},
     {"&Motherboard", "", "", ""}},
    {kNoControlId, "Fan Speed/RPM", {100, 80, 60, 8}, {159, 85, 36, 1}, 3, 95,
     {kCheckFanFirst, 105, 43}, {kValueFanFirst, 155, 25}, {kLampFanFirst, 185, kLampSide},
     {"", "", ""}},
};
// clang-format on

constexpr ControlTemplate kPropertiesButton{
    kPropertiesButtonId, ControlKind::Button, "P&roperties", {130, 140, 45, 15}, false, 0};

constexpr size_t CountControls() {
    size_t count = 1;  // the button
    for (const ChannelGroupLayout& g : kGroups)
        count += 2 + 3 * static_cast<size_t>(g.rows);
    return count;
}

constexpr int16_t RowY(const ChannelGroupLayout& g, int row) {
    return static_cast<int16_t>(g.firstRowY + kRowPitch * row);
}

using MainWindowControls = std::array<ControlTemplate, CountControls()>;

constexpr void AddGroup(MainWindowControls& out, size_t& n, const ChannelGroupLayout& g) {
    out[n++] = {g.titleId, ControlKind::Title, g.title, g.titleRect, false, 0};
    out[n++] = {kNoControlId, ControlKind::Line, "", g.lineRect, false, 0};
    for (int i = 0; i < g.rows; ++i) {
        const DialogRect rect{g.checks.x, RowY(g, i), g.checks.width, kTextHeight};
        out[n++] = {g.checks.firstId + i,
                    ControlKind::Check,
                    g.checkTexts[static_cast<size_t>(i)],
                    rect,
                    i == 0,
                    0};
    }
    for (int i = 0; i < g.rows; ++i) {
        const DialogRect rect{g.values.x, RowY(g, i), g.values.width, kTextHeight};
        out[n++] = {g.values.firstId + i, ControlKind::Text, "", rect, false, 0};
    }
    for (int i = 0; i < g.rows; ++i) {
        const DialogRect rect{g.lamps.x, RowY(g, i), g.lamps.width, kLampSide};
        out[n++] = {g.lamps.firstId + i, ControlKind::Lamp, "", rect, false, 0};
    }
}

constexpr MainWindowControls BuildControls() {
    MainWindowControls out{};
    size_t n = 0;
    for (const ChannelGroupLayout& g : kGroups)
        AddGroup(out, n, g);
    out[n++] = kPropertiesButton;
    return out;
}

constexpr MainWindowControls kControls = BuildControls();

constexpr DialogTemplate kMainWindow{
    kMainWindowDialogId, "Kelvora", "MS Sans Serif", 8, 207, 159, kControls};

}  // namespace

const DialogTemplate& MainWindowTemplate() {
    return kMainWindow;
}

}  // namespace kelvora
