// The Temperature page: the source lists with their codes for the chip and the
// add-on sensors found, limits shown in the display unit and kept a degree apart,
// the names of temperatures 3 and 4, and the sensor types the chip lets the user
// choose.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sheet_rig.h"
#include "support/fake_channel_source.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

using test::kTemperature;

constexpr int kSourceList = 1078;  // 1078 to 1081 for temperatures 1 to 4

// An LM78 at the ISA port and two LM75-class sensors at 0x48 and 0x4A on a PIIX4.
constexpr const char* kLm78AndTwoLm75 = R"({"name": "lm78 and lm75s", "platform": "nt",
  "pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
           "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}],
  "smbus_host": {"type": "piix4", "base": "0x5000"},
  "isa": [{"base": "0x290", "chip": "LM78"}],
  "smbus": [{"address": "0x48", "chip": "LM75", "id": "a", "inputs": {"temp": 30}},
            {"address": "0x4A", "chip": "LM75", "id": "b", "inputs": {"temp": 35}}]})";

// No monitor chip, and one ADM1021 at 0x4C, the seventh MAX1617-class address.
constexpr const char* kAdm1021At4C = R"({"name": "adm1021", "platform": "nt",
  "pci": [{"slot": "00:07.3", "id": "8086:7113", "revision": "0x02",
           "config": {"0x04": "0x00000001", "0x90": "0x00005001", "0xD0": "0x00010000"}}],
  "smbus_host": {"type": "piix4", "base": "0x5000"},
  "smbus": [{"address": "0x4C", "chip": "ADM1021", "id": "s",
             "inputs": {"local": 30, "remote": 48}}]})";

using Entries = std::vector<std::pair<std::string, int32_t>>;

// The board is the JSON text itself and not a path. The entries are the text and source code of
// each list row, in the order shown.
struct SourcesCase {
    const char* name;
    std::string board;
    Entries entries;
};

// Names the case in a failure message, where GoogleTest would otherwise dump the struct.
void PrintTo(const SourcesCase& c, std::ostream* os) {
    *os << c.name;
}

class TemperatureSources : public ::testing::TestWithParam<SourcesCase> {};

// All four lists must hold the same rows, as any temperature can take any source. Comparing whole
// vectors checks order, texts and codes at once.
TEST_P(TemperatureSources, EveryListOffersTheChipTheSensorsAndTheFormulas) {
    const SourcesCase& c = GetParam();
    test::SheetRig t(c.board);
    t.Show(kTemperature);
    for (int n = 0; n < 4; ++n) {
        Entries shown;
        for (const ListEntry& e : t.Control(kTemperature, kSourceList + n).list.entries)
            shown.emplace_back(e.text, e.code);
        EXPECT_EQ(shown, c.entries) << "list of temperature " << n + 1;
    }
}

// The codes are built from a base and a position: 0x10 and up for the chip's inputs, 0x20 plus the
// address offset from 0x48 for an LM75, so the one at 0x4A gets 0x22. The ADM1021 at address index
// 6 has two inputs, 0x36 and 0x46, which differ in the base. The formulas 0xF0 and 0xF1 appear on
// the boards with a chip and not on the other two.
INSTANTIATE_TEST_SUITE_P(
    Boards, TemperatureSources,
    ::testing::Values(SourcesCase{"W83782dThreeTemperatures",
                                  test::Board("chips/w83782d-isa.json"),
                                  {{"None", 0},
                                   {"W83782D:1", 0x10},
                                   {"W83782D:2", 0x11},
                                   {"W83782D:3", 0x12},
                                   {"Asus CUSL2", 0xF0},
                                   {"Tekram", 0xF1}}},
                      SourcesCase{"Lm78AndLm75sAt48And4A",
                                  kLm78AndTwoLm75,
                                  {{"None", 0},
                                   {"LM78", 0x10},
                                   {"LM75|0", 0x20},
                                   {"LM75|2", 0x22},
                                   {"Asus CUSL2", 0xF0},
                                   {"Tekram", 0xF1}}},
                      SourcesCase{"Adm1021AtIndexSixWithoutAChip",
                                  kAdm1021At4C,
                                  {{"None", 0}, {"ADM1021|6:0", 0x36}, {"ADM1021|6:1", 0x46}}},
                      SourcesCase{"NothingAtAll", test::kBareBoard, {{"None", 0}}}),
    test::CaseName());

// A stored code with no entry leaves its list without a selection; OK keeps that
// code, as the user chose nothing there. A list the user picks from stores the pick.
TEST(TemperatureSources, TheStoredCodeIsSelectedAndAMissingOneIsKept) {
    test::SheetRig t(kLm78AndTwoLm75);
    // The codes map to rows of the list for this board: None, LM78, LM75|0, LM75|2 and the two
    // formulas are rows 0 to 5. So 0x10 selects row 1, 0x22 row 3 and 0xF1 row 5, and 0x21 matches
    // none.
    const int32_t stored[4] = {0x10, 0x22, 0x21, 0xF1};  // 0x21: no sensor at 0x49
    for (int n = 0; n < 4; ++n)
        t.st().TempSensor[n] = stored[n];
    t.Show(kTemperature);
    const int selected[4] = {1, 3, -1, 5};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(t.Control(kTemperature, kSourceList + n).list.selected, selected[n]) << n;
    ASSERT_EQ(t.sheet().Select(kSourceList + 3, 2), SheetStep::Done);
    // The list has six rows, so 6 is one past the end. This refusal and the next leave the earlier
    // pick of row 2 in place, which is why 0x20 is stored.
    EXPECT_EQ(t.sheet().Select(kSourceList + 3, 6), SheetStep::NoSuchItem);
    EXPECT_EQ(t.sheet().Select(kSourceList + 3, -1), SheetStep::NoSuchItem);
    t.Ok();
    // The third list had no selection and keeps 0x21; storing its selection of -1 would have lost
    // the assignment.
    const int32_t storedBack[4] = {0x10, 0x22, 0x21, 0x20};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(t.st().TempSensor[n], storedBack[n]) << n;
        EXPECT_EQ(t.Dword("TempSensor" + std::to_string(n)), storedBack[n]) << n;
    }
}

// A start at which the SMBus host is not found offers none of the add-on sensors
// the defaults assigned at the first start. Looking at the page and pressing OK
// keeps their assignments, and the next start with the bus back reads them again.
TEST(TemperatureSources, AStartWithoutTheBusKeepsTheAddOnSources) {
    const std::string board = test::Board("desktop/lm78-lm75-piix4.json");
    // An empty registry makes this a first start, so the two sources checked next come from the
    // defaults. The three rigs then hand the registry on, each starting with what the one before
    // it left.
    test::SheetRig first(test::ProgramStart{.board = board, .noSmbus = false, .stored = {}});
    ASSERT_EQ(first.st().TempSensor[1], 0x20);  // LM75|0
    ASSERT_EQ(first.st().TempSensor[2], 0x22);  // LM75|2

    // RegistryNow joins what the first start wrote with later writes. The rig empties its registry
    // after a start, so its contents alone would lose the defaults just stored.
    test::SheetRig flaky(
        test::ProgramStart{.board = board, .noSmbus = true, .stored = first.RegistryNow()});
    EXPECT_EQ(flaky.st().TempSensor[1], 0x20);
    flaky.Show(test::kTemperature);
    // The list keeps None, the chip and the two formulas, and the LM75 rows are gone. The stored
    // 0x20 therefore has no row to select.
    EXPECT_EQ(flaky.Control(kTemperature, kSourceList + 1).list.entries.size(), 4u);
    EXPECT_EQ(flaky.Control(kTemperature, kSourceList + 1).list.selected, -1);
    flaky.Ok();
    // OK writes the code it was given even though the list could not show it. Without that, one
    // start with the bus missing would erase the user's sensors for good.
    EXPECT_EQ(flaky.Dword("TempSensor1"), 0x20);
    EXPECT_EQ(flaky.Dword("TempSensor2"), 0x22);
    EXPECT_EQ(flaky.st().TempSensor[1], 0x20);

    test::SheetRig back(
        test::ProgramStart{.board = board, .noSmbus = false, .stored = flaky.RegistryNow()});
    EXPECT_EQ(back.st().TempSensor[1], 0x20);
    EXPECT_EQ(back.st().TempSensor[2], 0x22);
    // Checks the readings as well as the codes, to show that the kept assignment works again once
    // the bus is found.
    EXPECT_EQ(back.rig.s.readings.temp[1], 30.0);
    EXPECT_EQ(back.rig.s.readings.temp[2], 35.0);
}

// Without a monitor chip the defaults assign no chip source: the page shows "None"
// for the first temperature (the chip's entry is not offered), OK stores 0, and the
// main window shows that temperature disabled, as it does for any without a source.
// The LM75 still takes the second temperature.
TEST(TemperatureSources, WithoutAChipThePageAndTheWindowAgreeOnNoSource) {
    // Started through ProgramStart, so that the defaults run against an empty registry and decide
    // the sources themselves.
    test::SheetRig t(test::ProgramStart{
        .board = test::Board("desktop/no-chip-lm75.json"), .noSmbus = false, .stored = {}});
    ASSERT_EQ(t.rig.s.chip.ChipId, 0);
    EXPECT_EQ(t.st().TempSensor[0], 0);
    EXPECT_EQ(t.st().TempSensor[1], 0x20);
    t.rig.window.OnCommand(kCommandOpen);
    const Dialog& window = t.rig.frontEnd.mainWindow.Controls();
    // Controls 1028 and 1032 belong to the first temperature, which has no source, and 1029 and
    // 1033 to the second, which the LM75 feeds.
    EXPECT_FALSE(window.Find(1028)->enabled);
    EXPECT_FALSE(window.Find(1032)->enabled);
    EXPECT_TRUE(window.Find(1029)->enabled);
    EXPECT_EQ(std::string(window.Find(1033)->text.c_str()), "92.3");  // 33.5 C in US units
    t.Show(kTemperature);
    const ListState& first = t.Control(kTemperature, kSourceList).list;
    // Row 0 is selected and not -1, since the stored code 0 has an entry of its own. An assertion,
    // as the next line reads that row.
    ASSERT_EQ(first.selected, 0);
    EXPECT_EQ(first.entries[0].text, "None");
    EXPECT_EQ(t.Control(kTemperature, kSourceList + 1).list.entries[1].text, "LM75|0");
    EXPECT_EQ(t.Control(kTemperature, kSourceList + 1).list.selected, 1);
    t.Ok();
    EXPECT_EQ(t.Dword("TempSensor0"), 0);
    EXPECT_EQ(t.Dword("TempSensor1"), 0x20);
}

// One warning and one critical limit stay fixed at 40 and 60 degrees Celsius, and the strings give
// the headings and fields expected for the unit.
struct UnitCase {
    const char* name;
    char unit;
    const char* warnHeading;
    const char* criticalHeading;
    const char* warnShown;
    const char* criticalShown;
};

void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

class TemperatureUnits : public ::testing::TestWithParam<UnitCase> {};

// The unit changes the texts alone: 40 degrees Celsius shows as 40 x 9 / 5 + 32 = 104.0 in
// Fahrenheit, and OK still stores 40. Storing the shown number instead would move the limits on
// each OK.
TEST_P(TemperatureUnits, HeadingsAndFieldsFollowTheUnitWhileTheSpinnersCountCelsius) {
    const UnitCase& c = GetParam();
    test::SheetRig t;
    t.st().TempUnits = c.unit;
    t.st().TempUpper[1] = 40;
    t.st().TempCritical[1] = 60;
    t.Show(kTemperature);
    EXPECT_EQ(t.Text(kTemperature, 1100), c.warnHeading);
    EXPECT_EQ(t.Text(kTemperature, 1143), c.criticalHeading);
    EXPECT_EQ(t.Text(kTemperature, 1063), c.warnShown);
    EXPECT_EQ(t.Text(kTemperature, 1136), c.criticalShown);
    t.Ok();
    EXPECT_EQ(t.Dword("TempUpper1"), 40);
    EXPECT_EQ(t.Dword("TempCritical1"), 60);
}

// The degree sign is the byte B0 of code page 1252. The literals are split after it because a hex
// escape takes in the hex digits that follow, and C and F are such digits; K is not, so those
// strings stay whole. The K case shows that the heading prints the unit's letter as stored, while
// the values treat whatever is not C as Fahrenheit.
INSTANTIATE_TEST_SUITE_P(Units, TemperatureUnits,
                         ::testing::Values(UnitCase{"Celsius", 'C',
                                                    "Warning/\xB0"
                                                    "C",
                                                    "Critical/\xB0"
                                                    "C",
                                                    "40.0", "60.0"},
                                           UnitCase{"Fahrenheit", 'F',
                                                    "Warning/\xB0"
                                                    "F",
                                                    "Critical/\xB0"
                                                    "F",
                                                    "104.0", "140.0"},
                                           UnitCase{"AnyOtherByteIsFahrenheit", 'K',
                                                    "Warning/\xB0K", "Critical/\xB0K", "104.0",
                                                    "140.0"}),
                         test::CaseName());

// The limits start as stored, the spinner with the given id is clicked (below 0: down), and the
// two shown values are also what OK must store.
struct LimitCase {
    const char* name;
    int32_t warn, critical;
    int spinner, clicks;
    int warnShown, criticalShown;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class TemperatureLimits : public ::testing::TestWithParam<LimitCase> {};

// Uses the fourth temperature: 1069 and 1142 are the warning and critical spinners, 1065 and 1138
// their text fields. The unit is set to Celsius, so each text is the spinner's position followed
// by ".0".
TEST_P(TemperatureLimits, TheWarningStaysADegreeBelowTheCritical) {
    const LimitCase& c = GetParam();
    test::SheetRig t;
    t.st().TempUnits = 'C';
    t.st().TempUpper[3] = c.warn;
    t.st().TempCritical[3] = c.critical;
    t.Show(kTemperature);
    ASSERT_EQ(t.Spin(c.spinner, c.clicks), SheetStep::Done);
    EXPECT_EQ(t.Position(kTemperature, 1069), c.warnShown);
    EXPECT_EQ(t.Position(kTemperature, 1142), c.criticalShown);
    EXPECT_EQ(t.Text(kTemperature, 1065), std::to_string(c.warnShown) + ".0");
    EXPECT_EQ(t.Text(kTemperature, 1138), std::to_string(c.criticalShown) + ".0");
    t.Ok();
    EXPECT_EQ(t.Dword("TempUpper3"), c.warnShown);
    EXPECT_EQ(t.Dword("TempCritical3"), c.criticalShown);
}

// The limit being moved decides which one gives way. A warning of 44 clicked up to a critical of
// 45 stays at 44, while a critical of 45 clicked down 60 times stops at 1 and pulls the warning
// from 40 to 0. With 0 clicks the stored values alone are corrected: 50 and 50 become 49 and 50,
// and 120 and 150 become 98 and 99.
INSTANTIATE_TEST_SUITE_P(Cases, TemperatureLimits,
                         ::testing::Values(LimitCase{.name = "WarningUpToTheCriticalStaysBelow",
                                                     .warn = 44,
                                                     .critical = 45,
                                                     .spinner = 1069,
                                                     .clicks = 1,
                                                     .warnShown = 44,
                                                     .criticalShown = 45},
                                           LimitCase{
                                               .name = "CriticalDownToOneDragsTheWarningToZero",
                                               .warn = 40,
                                               .critical = 45,
                                               .spinner = 1142,
                                               .clicks = -60,
                                               .warnShown = 0,
                                               .criticalShown = 1},
                                           LimitCase{.name = "StoredWarningAtTheCriticalIsLowered",
                                                     .warn = 50,
                                                     .critical = 50,
                                                     .spinner = 1069,
                                                     .clicks = 0,
                                                     .warnShown = 49,
                                                     .criticalShown = 50},
                                           LimitCase{.name = "StoredAboveTheRangesAreClamped",
                                                     .warn = 120,
                                                     .critical = 150,
                                                     .spinner = 1069,
                                                     .clicks = 0,
                                                     .warnShown = 98,
                                                     .criticalShown = 99}),
                         test::CaseName());

TEST(TemperatureDiodes, OnlyTheChoosableTypesAreEnabledAndAllAreStored) {
    struct Case {
        // The count enables boxes from the first one on, so 2 means the first and second. It says
        // how many types can be chosen and not which ones are set.
        int32_t choosable;
        bool enabled[3];
    } cases[] = {
        {3, {true, true, true}},
        {2, {true, true, false}},
        {1, {true, false, false}},
        {0, {false, false, false}},
    };
    for (const Case& c : cases) {
        test::SheetRig t;
        // Set before the page opens, so that the boxes are built with this count.
        t.rig.s.profile.sensorTypeCount = c.choosable;
        t.st().TempDiode[0] = 1;
        t.st().TempDiode[1] = 0;
        t.st().TempDiode[2] = 1;
        t.Show(kTemperature);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(t.Enabled(kTemperature, 1112 + n), c.enabled[n]) << c.choosable << n;
        // The click lands on the second box, which starts unchecked. If it is disabled, the click
        // is refused and the stored 0 remains; otherwise the box is checked and OK stores 1.
        EXPECT_EQ(t.sheet().Click(1113), c.enabled[1] ? SheetStep::Done : SheetStep::Disabled);
        t.Ok();
        EXPECT_EQ(t.Dword("TempDiode0"), 1) << c.choosable;
        EXPECT_EQ(t.Dword("TempDiode1"), c.enabled[1] ? 1 : 0) << c.choosable;
        // The third setting is stored as 1 even when its box is disabled, so a box the user cannot
        // change must not clear its setting.
        EXPECT_EQ(t.Dword("TempDiode2"), 1) << c.choosable;
    }
}

TEST(TemperaturePage, NamesAndTheOrderOfTheWrites) {
    test::SheetRig t;
    t.Show(kTemperature);
    EXPECT_EQ(t.Text(kTemperature, 1083), "Aux1");
    EXPECT_EQ(t.Text(kTemperature, 1084), "Aux2");
    // Twelve characters, one more than the label keeps, so "Chipset hea" is what OK stores. "HDD"
    // fits and is stored whole.
    ASSERT_EQ(t.sheet().Type(1083, "Chipset heat"), SheetStep::Done);
    ASSERT_EQ(t.sheet().Type(1084, "HDD"), SheetStep::Done);
    // Drops earlier writes, so that the order read below starts with the first write of OK.
    t.rig.registry.Clear();
    // Opening the other page with text typed but not yet confirmed checks that pages do not pass
    // their edits to each other.
    ASSERT_EQ(t.sheet().ShowPage(t.rig.s, test::kAdjustment), SheetStep::Done);
    // Built from the settings, which change only on OK.
    EXPECT_EQ(t.Text(test::kAdjustment, 1083), "Aux1");
    t.Ok();
    EXPECT_STREQ(t.st().TempLabel3, "Chipset hea");
    // The name list used for display must follow the label at once, without waiting for another
    // start.
    EXPECT_STREQ(t.st().TempNames[2], "Chipset hea");
    EXPECT_EQ(t.String("TempLabel4"), "HDD");
    std::vector<std::string> order;
    for (int n = 0; n < 4; ++n) {
        for (const char* name : {"TempUpper", "TempCritical", "TempSensor", "TempDiode"}) {
            // There are four temperatures but three sensor types, so the fourth round adds no
            // TempDiode3.
            if (std::string(name) != "TempDiode" || n < 3)
                order.push_back(name + std::to_string(n));
        }
    }
    order.push_back("TempLabel3");
    order.push_back("TempLabel4");
    const std::vector<std::string>& written = t.WriteOrder();
    // Stops the test if too little was written, as the iterators below would otherwise run past
    // the end. More is allowed, because other pages write after this one.
    ASSERT_GE(written.size(), 9 + order.size());  // after the Voltage page's nine
    EXPECT_EQ(std::vector<std::string>(written.begin() + 9,
                                       written.begin() + 9 + static_cast<long>(order.size())),
              order);
}

// A source without sensor types offers none to choose, whatever the chip's profile says.
TEST(TemperaturePage, ASourceWithoutSensorTypesDisablesEveryDiodeBox) {
    test::SheetRig t;
    // With the chip's own source a count of 3 enables all three boxes, as the test of the
    // choosable types shows, so the replaced source is what disables them here.
    t.rig.s.profile.sensorTypeCount = 3;
    t.rig.s.source = std::make_unique<test::FakeChannelSource>();
    t.Show(kTemperature);
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(t.Enabled(kTemperature, 1112 + n)) << n;
}

// A source that is no chip feeds each temperature from the input it maps: the list
// names that input by its label (the fake's "input" and "Tdie"), or "None", offers no
// chip, sensor or formula and cannot be changed; OK stores the source codes as they
// were.
TEST(TemperaturePage, ASourceThatIsNoChipNamesTheInputOfEachChannel) {
    test::SheetRig t(test::Board("chips/w83782d-isa.json"));
    // The first three are the codes of this chip's inputs and the last is no source. They differ,
    // so a code written back to the wrong channel is noticed.
    const int32_t codes[4] = {0x10, 0x11, 0x12, 0};
    for (int n = 0; n < 4; ++n)
        t.st().TempSensor[n] = codes[n];
    // Replaced after the start and before the page opens, so the board's chip is still detected
    // and its rows would show if the page went by the chip records.
    t.rig.s.source = std::make_unique<test::FakeChannelSource>();
    t.Show(kTemperature);
    const char* texts[4] = {"input", "Tdie", "None", "None"};
    for (int n = 0; n < 4; ++n) {
        const ListState& list = t.Control(kTemperature, kSourceList + n).list;
        Entries shown;
        for (const ListEntry& e : list.entries)
            shown.emplace_back(e.text, e.code);
        // The single row pairs the mapped input's text with the code already stored, even where
        // the text is "None". OK can then write the row's code back without changing the setting.
        EXPECT_EQ(shown, (Entries{{texts[n], codes[n]}})) << "list of temperature " << n + 1;
        EXPECT_EQ(list.selected, 0) << n;
        EXPECT_FALSE(t.Enabled(kTemperature, kSourceList + n)) << n;
    }
    // Row 0 exists, but the list is disabled, so even picking the row already selected is refused.
    EXPECT_EQ(t.sheet().Select(kSourceList, 0), SheetStep::Disabled);
    t.Ok();
    // Both the registry and the running settings keep the chip's codes, so the assignments still
    // hold when a start uses the chip as its source again.
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(t.Dword("TempSensor" + std::to_string(n)), codes[n]) << n;
        EXPECT_EQ(t.st().TempSensor[n], codes[n]) << n;
    }
}

}  // namespace
}  // namespace kelvora
