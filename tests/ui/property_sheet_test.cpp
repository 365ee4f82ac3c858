// The property sheet: its eight pages in order, each created when first shown, OK
// storing only the pages shown, Cancel storing nothing, a second open raising the
// first, and the message loop putting the closed sheet's settings in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "sensors/chip_access.h"
#include "sensors/fan_divisors.h"
#include "sheet_rig.h"

namespace kelvora {
namespace {

using test::kAdjustment;
using test::kDisplay;
using test::kFan;
using test::kTemperature;
using test::kVoltage;

const std::vector<std::string> kVoltageValues = {
    "VoltNominal0", "VoltNominal1", "VoltNominal2",      "VoltNominal3",          "VoltNominal4",
    "VoltLabel1",   "VoltLabel2",   "VoltWarnThreshold", "VoltCriticalThreshold",
};

std::set<std::string> Written(test::SheetRig& t) {
    std::set<std::string> names;
    for (const auto& [name, value] : t.rig.registry.values)
        names.insert(name);
    return names;
}

TEST(PropertySheet, HasEightPagesInOrderEachOfTheSameSize) {
    test::SheetRig t;
    const struct {
        int resource;
        const char* caption;
    } pages[] = {{125, "Voltage"},    {128, "Temperature"}, {126, "Fan"},  {139, "Tasks"},
                 {141, "Adjustment"}, {134, "Display"},     {124, "Info"}, {103, "About"}};
    ASSERT_EQ(kSheetPageCount, 8);
    for (int i = 0; i < kSheetPageCount; ++i) {
        const DialogTemplate& d = t.sheet().Page(i).Controls().Template();
        EXPECT_EQ(d.id, pages[i].resource) << i;
        EXPECT_STREQ(t.sheet().Page(i).Caption(), pages[i].caption);
        EXPECT_EQ(d.width, 212);
        EXPECT_EQ(d.height, 106);
        EXPECT_STREQ(d.fontName, "MS Sans Serif");
        EXPECT_EQ(d.fontPoints, 8);
    }
    EXPECT_STREQ(kSheetTitle, "Kelvora Properties");
    EXPECT_EQ(kSheetIcon, 102);
}

TEST(PropertySheet, OpensAtTheVoltagePageAndCreatesEachPageWhenFirstShown) {
    test::SheetRig t;
    EXPECT_FALSE(t.sheet().IsOpen());
    EXPECT_EQ(t.sheet().CurrentPage(), kNoCurrentPage);
    EXPECT_EQ(t.sheet().ShowPage(t.rig.s, kFan), SheetStep::NotOpen);
    t.Open();
    ASSERT_TRUE(t.sheet().IsOpen());
    EXPECT_EQ(t.sheet().CurrentPage(), kVoltage);
    for (int i = 0; i < kSheetPageCount; ++i)
        EXPECT_EQ(t.sheet().Created(i), i == kVoltage) << i;
    ASSERT_EQ(t.sheet().ShowPage(t.rig.s, kFan), SheetStep::Done);
    EXPECT_EQ(t.sheet().CurrentPage(), kFan);
    EXPECT_TRUE(t.sheet().Created(kFan));
    EXPECT_FALSE(t.sheet().Created(kTemperature));
    EXPECT_EQ(t.sheet().ShowPage(t.rig.s, 8), SheetStep::NoSuchPage);
    EXPECT_EQ(t.sheet().ShowPage(t.rig.s, -1), SheetStep::NoSuchPage);
    EXPECT_EQ(t.sheet().CurrentPage(), kFan);
    // The steps act on the page shown only.
    EXPECT_EQ(t.Spin(1059, 1), SheetStep::NoSuchControl);  // a Voltage page spinner
    EXPECT_EQ(t.Spin(1085, 1), SheetStep::WrongKind);      // the divisor's number field
    EXPECT_EQ(t.sheet().Select(1088, 0), SheetStep::WrongKind);
    EXPECT_EQ(t.sheet().Click(1077), SheetStep::WrongKind);
    EXPECT_EQ(t.Spin(1084, 0), SheetStep::Done);
    EXPECT_EQ(t.Spin(1088, 1), SheetStep::Disabled);  // no divisor choice without a chip
}

TEST(PropertySheet, OkAfterOnlyTheVoltagePageWritesOnlyItsValues) {
    test::SheetRig t;
    t.st().FanWarnBelow = 75;
    t.Open();
    t.Ok();
    EXPECT_EQ(t.WriteOrder(), kVoltageValues);
    EXPECT_EQ(Written(t), std::set<std::string>(kVoltageValues.begin(), kVoltageValues.end()));
    EXPECT_FALSE(t.Has("FanWarnBelow"));
    EXPECT_EQ(t.st().FanWarnBelow, 75);
}

TEST(PropertySheet, OkStoresTheShownPagesInPageOrderWhateverTheOrderShown) {
    test::SheetRig t;
    t.Show(kDisplay);
    t.Show(kFan);
    t.Show(kVoltage);
    t.Ok();
    const std::vector<std::string>& order = t.WriteOrder();
    ASSERT_EQ(order.size(), 9u + 11u + 13u);
    EXPECT_EQ(order.front(), "VoltNominal0");
    EXPECT_EQ(order[9], "FanNominal0");
    EXPECT_EQ(order[20], "TempStatusIcon0");
    EXPECT_EQ(order.back(), "TempUnits");
    EXPECT_FALSE(t.Has("TempUpper0"));  // Temperature page never shown
}

TEST(PropertySheet, CancelStoresNothing) {
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    const int32_t warn = t.st().VoltWarnThreshold;
    const int32_t fanNominal = t.st().FanNominal[0];
    const std::string name = t.st().VoltLabel1;
    t.Open();
    ASSERT_EQ(t.Spin(1065, 3), SheetStep::Done);
    ASSERT_EQ(t.sheet().Type(1132, "Vx"), SheetStep::Done);
    t.Show(kFan);
    ASSERT_EQ(t.Spin(1080, -10), SheetStep::Done);
    ASSERT_EQ(t.sheet().Cancel(), SheetStep::Done);
    EXPECT_EQ(t.sheet().CurrentPage(), kNoCurrentPage);
    t.rig.window.DispatchPosted();
    EXPECT_FALSE(t.sheet().IsOpen());
    EXPECT_TRUE(t.rig.registry.values.empty());
    EXPECT_EQ(t.st().VoltWarnThreshold, warn);
    EXPECT_EQ(t.st().FanNominal[0], fanNominal);
    EXPECT_EQ(t.st().VoltLabel1, name);
    // Reopened, the pages are built afresh from the settings.
    t.Open();
    EXPECT_EQ(t.Text(kVoltage, 1132), name);
    EXPECT_EQ(t.Position(kVoltage, 1065), warn);
    EXPECT_FALSE(t.sheet().Created(kFan));
}

TEST(PropertySheet, ASecondOpenOnlyBringsTheOpenSheetToTheFront) {
    test::SheetRig t;
    t.Open();
    ASSERT_EQ(t.sheet().Type(1132, "typed"), SheetStep::Done);
    t.Show(kFan);
    t.Open();
    EXPECT_EQ(t.rig.frontEnd.sheetOpens, 2);
    EXPECT_EQ(t.rig.frontEnd.sheetShows, 2);
    EXPECT_EQ(t.rig.trace.Count("property sheet opens"), 1);
    EXPECT_EQ(t.rig.trace.Count("property sheet to the front"), 1);
    EXPECT_EQ(t.sheet().CurrentPage(), kFan);
    EXPECT_EQ(t.Text(kVoltage, 1132), "typed");
}

TEST(PropertySheet, APageIsNotRefreshedFromTheSettingsWhileTheSheetIsOpen) {
    test::SheetRig t;
    t.st().VoltWarnThreshold = 10;
    t.Open();
    t.st().VoltWarnThreshold = 15;  // changed elsewhere while the page is open
    t.Ok();
    EXPECT_EQ(t.Position(kVoltage, 1065), 10);
    EXPECT_EQ(t.st().VoltWarnThreshold, 10);
    EXPECT_EQ(t.Dword("VoltWarnThreshold"), 10);
}

TEST(PropertySheet, AClosedSheetTakesNoStepsAndTheLoopDestroysIt) {
    test::SheetRig t;
    t.Open();
    ASSERT_EQ(t.sheet().Ok(t.rig.s), SheetStep::Done);
    EXPECT_TRUE(t.sheet().IsOpen());  // until the message loop's next look
    EXPECT_EQ(t.sheet().CurrentPage(), kNoCurrentPage);
    EXPECT_EQ(t.sheet().ShowPage(t.rig.s, kFan), SheetStep::NotOpen);
    EXPECT_EQ(t.Spin(1065, 1), SheetStep::NotOpen);
    EXPECT_EQ(t.sheet().Type(1132, "x"), SheetStep::NotOpen);
    EXPECT_EQ(t.sheet().Select(1132, 0), SheetStep::NotOpen);
    EXPECT_EQ(t.sheet().Click(1132), SheetStep::NotOpen);
    EXPECT_EQ(t.sheet().Ok(t.rig.s), SheetStep::NotOpen);
    EXPECT_EQ(t.sheet().Cancel(), SheetStep::NotOpen);
    EXPECT_EQ(t.rig.frontEnd.sheetDestroys, 0);
    t.rig.window.DispatchPosted();
    EXPECT_FALSE(t.sheet().IsOpen());
    EXPECT_EQ(t.rig.frontEnd.sheetDestroys, 1);
    EXPECT_EQ(t.rig.trace.Count("property sheet closed"), 1);
    t.rig.window.DispatchPosted();
    EXPECT_EQ(t.rig.frontEnd.sheetDestroys, 1);
    EXPECT_STREQ(SheetStepText(SheetStep::NotOpen), "the property sheet is not open");
}

// The loop looks at the sheet before it takes a message: a Properties command
// queued behind the OK opens a fresh sheet, not the closed one.
TEST(PropertySheet, TheLoopEndsAClosedSheetBeforeTheNextMessage) {
    test::SheetRig t;
    t.st().VoltWarnThreshold = 10;
    t.Open();
    ASSERT_EQ(t.Spin(1065, 2), SheetStep::Done);
    ASSERT_EQ(t.sheet().Ok(t.rig.s), SheetStep::Done);
    t.rig.window.PostCommand(kCommandProperties);
    t.rig.window.DispatchPosted();
    ASSERT_TRUE(t.sheet().IsOpen());
    EXPECT_EQ(t.sheet().CurrentPage(), kVoltage);
    EXPECT_EQ(t.rig.frontEnd.sheetDestroys, 1);
    EXPECT_EQ(t.rig.trace.Count("property sheet opens"), 2);
    EXPECT_EQ(t.rig.trace.Count("property sheet to the front"), 0);
    EXPECT_EQ(t.Position(kVoltage, 1065), 12);  // built from the stored settings
}

// In process on a simulated W83782D: the sheet closes with a lower warning limit
// and the first input switched to a thermal diode. Before the next message the loop
// writes the sensor types into the chip, derives the limits and evaluates the
// reading already taken against them.
TEST(PropertySheet, WhenItClosesTheNewLimitsAreEvaluatedAndTheSensorTypesWritten) {
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));  // temperature 1 reads 38
    System& s = t.rig.s;
    t.st().TempUpper[0] = 50;
    t.st().TempCritical[0] = 60;
    t.st().CheckTemp[0] = 1;
    t.st().TempDiode[0] = 0;
    WriteSensorTypes(s, 0, t.st().TempDiode[1], t.st().TempDiode[2]);
    ASSERT_EQ(ChipRead(s, 0x5D) & 0x02, 0);
    ApplyLimits(s);
    const int timerCycles = t.rig.trace.Count("cycle timer");
    const int warnings = s.alarm.warningCount;
    t.Show(kTemperature);
    ASSERT_EQ(t.Spin(1066, -15), SheetStep::Done);  // 50 down to 35
    ASSERT_EQ(t.sheet().Click(1112), SheetStep::Done);
    ASSERT_EQ(t.sheet().Ok(s), SheetStep::Done);
    EXPECT_EQ(s.settings.TempUpper[0], 35);
    EXPECT_EQ(s.readings.tempWarn[0], 50);  // not yet in force
    EXPECT_EQ(ChipRead(s, 0x5D) & 0x02, 0);
    t.rig.window.OnTimer(kTimerBlink);  // the next message
    EXPECT_FALSE(t.sheet().IsOpen());
    EXPECT_EQ(ChipRead(s, 0x5D) & 0x02, 0x02);  // input 1 a thermal diode
    EXPECT_EQ(s.readings.tempWarn[0], 35);
    EXPECT_TRUE(s.alarm.tempInWarning[0]);
    EXPECT_EQ(s.alarm.warningCount, warnings) << "an evaluation counts no cycle";
    EXPECT_EQ(t.rig.trace.Count("cycle timer"), timerCycles);  // no new reading
    const auto& lines = t.rig.trace.lines;
    const auto closed = std::find(lines.begin(), lines.end(), "property sheet closed");
    ASSERT_NE(closed, lines.end());
    ASSERT_NE(closed + 1, lines.end());
    EXPECT_EQ((closed + 1)->rfind("cycle evaluation", 0), 0u) << *(closed + 1);
}

TEST(PropertySheet, TheLogOptionAndPeriodTakeEffectWhenTheSheetCloses) {
    test::SheetRig t;
    System& s = t.rig.s;
    t.st().Log[1] = 0;
    ApplyLimits(s);
    ASSERT_FALSE(s.logs.historyArmed);
    t.Show(test::kTasks);
    ASSERT_EQ(t.sheet().Click(1103), SheetStep::Done);
    t.Ok();
    EXPECT_TRUE(s.logs.historyArmed);
    EXPECT_EQ(s.logs.historyCountdown, 1);  // a record at the next cycle
}

// What --render dumps of a page: every control in template order, with null for
// the unnamed ones and per kind its state.
TEST(PropertySheet, APageDumpsItsControlsInTemplateOrder) {
    test::SheetRig t;
    t.st().TempOffset[0] = -5;
    t.st().VoltDivider = 2;
    t.Show(kAdjustment);
    const nlohmann::ordered_json dump = DialogJson(t.Page(kAdjustment));
    EXPECT_EQ(dump.at("caption"), "Adjustment");
    const auto& controls = dump.at("controls");
    ASSERT_EQ(controls.size(), t.Page(kAdjustment).Count());
    EXPECT_EQ(controls[0], nlohmann::ordered_json::parse(R"({"id": null, "kind": "label",
        "text": "Temperature Offset/\u00b0C", "enabled": true, "rect": [5, 5, 75, 8]})"));
    EXPECT_EQ(controls[1].at("kind"), "line");
    EXPECT_EQ(controls[3], nlohmann::ordered_json::parse(R"({"id": 1070, "kind": "number",
        "text": "-5", "enabled": true, "rect": [60, 20, 30, 12]})"));
    EXPECT_EQ(controls[4], nlohmann::ordered_json::parse(R"({"id": 1074, "kind": "spinner",
        "text": "", "enabled": true, "range": [1, 199], "position": 95,
        "rect": [85, 20, 11, 15]})"));
    const auto& list = controls.back();
    EXPECT_EQ(list.at("id"), 1127);
    EXPECT_EQ(list.at("items").size(), 8u);
    EXPECT_EQ(list.at("items")[2], "Tekram");
    EXPECT_EQ(list.at("selected"), 2);
}

}  // namespace
}  // namespace kelvora
