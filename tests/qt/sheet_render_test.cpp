// `kelvora --render DIR --actions FILE` with the property sheet: the sheet's steps
// replayed on its widgets, the pictures and control dumps of the pages it created,
// and the one-line refusal of a sheet step that cannot be carried out.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "support/test_names.h"
#include "ui/about_page.h"
#include "ui/dialog_model.h"
#include "ui/fan_page.h"
#include "ui/temperature_page.h"
#include "ui/voltage_page.h"

namespace kelvora {
namespace {

using Json = nlohmann::json;

// The byte 43 hex is the letter C, so each place starts in degrees Celsius: the label on page 2
// then ends in °C, and a run that stores Fahrenheit shows as hex:46.
constexpr char kRegistry[] =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
    "\"TempUnits\"=hex:43\n";

// One run's files in two temporary directories: home holds the registry file, the steps and what
// the program keeps for itself, work is the directory it runs in and where the pictures go. The
// registry file is written once, on construction, and OK in the sheet rewrites that same file, so
// a test reads the outcome back from Registry().
struct SheetRenderPlace {
    test::TempDir home, work;
    SheetRenderPlace() { test::WriteText(Registry(), kRegistry); }
    std::string Registry() const { return home.File("r.reg"); }
    // Only a name: the place never creates this directory, which is what lets a failed run be
    // checked for having left no pictures.
    std::string Out() const { return work.File("pictures"); }
    std::string File(const std::string& name) const { return Out() + "/" + name; }
    test::ProgramRun Render(const std::string& steps, std::vector<std::string> args = {}) {
        test::WriteText(home.File("steps.json"), steps);
        args.insert(args.end(), {"--registry", Registry(), "--render", Out(), "--actions",
                                 home.File("steps.json")});
        // The lock, home and runtime directories all lie in this place's own temporary directory,
        // so runs at the same time don't meet each other's files. DISPLAY is emptied, so the run
        // has no X display to open windows on.
        return test::RunKelvora(args,
                                {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
                                 "XDG_RUNTIME_DIR=" + home.path(), "DISPLAY="},
                                work.path());
    }
    // Pages count from 1 here, as in the file names and the page step, while the sheet window's
    // own positions count from 0. A file that isn't valid JSON makes parse throw, which fails the
    // test.
    Json Page(int n) const {
        return Json::parse(test::ReadText(File("sheet-" + std::to_string(n) + ".json")));
    }
};

// The result refers into the page passed in. A temporary page, as in ControlOf(place.Page(3),
// 1097)["text"], is therefore good only until the end of that full expression; keep the page in a
// variable to hold on to the control.
const Json& ControlOf(const Json& page, int id) {
    static const Json none;
    for (const Json& c : page["controls"]) {
        if (c["id"] == id)
            return c;
    }
    // Reached when no control has the id. Looking up a key in this constant null value throws, so
    // a missing control fails the test there and isn't compared as an empty text.
    return none;
}

// Every control of the template in its order, with its id, kind, rectangle and the
// pixels its widget takes.
void ExpectTemplateOrder(const Json& page, const DialogTemplate& t) {
    EXPECT_EQ(page["caption"], t.caption);
    const Json& controls = page["controls"];
    // The loop indexes both lists with one counter, so unequal sizes must stop here. In a helper,
    // ASSERT leaves just the helper: the test that called it is marked as failed but carries on.
    ASSERT_EQ(controls.size(), t.controls.size()) << t.caption;
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const Json& j = controls[i];
        SCOPED_TRACE(std::string(t.caption) + " control " + std::to_string(i));
        // A control without an id is dumped with null in its place, so the key is there for each
        // control and such a control never matches a number in ControlOf.
        EXPECT_EQ(j["id"], c.id == kNoControlId ? Json(nullptr) : Json(c.id));
        EXPECT_EQ(j["kind"], ControlKindName(c.kind));
        EXPECT_EQ(j["rect"], Json::array({c.rect.x, c.rect.y, c.rect.width, c.rect.height}));
        ASSERT_TRUE(j["pixels"].is_array());
        EXPECT_EQ(j["pixels"].size(), 4u);
        // Comparing two truth values checks both directions: a spinner must have a range, and a
        // control of another kind must not. The next two checks work the same way for items and
        // checked.
        EXPECT_EQ(j.contains("range"), c.kind == ControlKind::Spinner);
        EXPECT_EQ(j.contains("items"), c.kind == ControlKind::List);
        EXPECT_EQ(j.contains("checked"),
                  c.kind == ControlKind::Check || c.kind == ControlKind::Radio);
    }
}

// Only the pages the sheet created are written; each is the sheet's window with
// that page in front.
TEST(SheetRender, ThePagesCreatedSoFarArePicturedAndDumped) {
    SheetRenderPlace place;
    // Command 40022 opens the sheet with page 1 already created. The visits are out of order and
    // end on page 1, so a page's files must depend on its having been created, not on the order or
    // on being in front at the end.
    const test::ProgramRun run =
        place.Render(R"([{"command": 40022}, {"page": 3}, {"page": 2}, {"page": 8}, {"page": 1}])");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Going through all eight pages also catches files written for pages 4 to 7, which no step has
    // shown.
    for (int n = 1; n <= 8; ++n) {
        const bool created = n == 1 || n == 2 || n == 3 || n == 8;
        for (const char* ext : {".png", ".json"}) {
            EXPECT_EQ(std::filesystem::exists(place.File("sheet-" + std::to_string(n) + ext)),
                      created)
                << n << ext;
        }
    }
    const Json voltage = place.Page(1);
    ExpectTemplateOrder(voltage, VoltagePageTemplate());
    EXPECT_EQ(ControlOf(voltage, 1054)["text"], "1.65");
    EXPECT_EQ(ControlOf(voltage, 1059)["range"], Json::array({0, 999}));
    // The spinner counts hundredths: position 165 in the range 0 to 999 is the 1.65 in its field.
    EXPECT_EQ(ControlOf(voltage, 1059)["position"], 165);
    EXPECT_EQ(ControlOf(voltage, 1064)["text"], "10%");
    EXPECT_EQ(voltage["controls"][2]["text"], "Vccp&1");
    const Json temperature = place.Page(2);
    ExpectTemplateOrder(temperature, TemperaturePageTemplate());
    EXPECT_EQ(ControlOf(temperature, 1078)["items"],
              Json::array({"None", "W83782D:1", "W83782D:2", "W83782D:3", "LM75|1", "Asus CUSL2",
                           "Tekram"}));
    // The selection counts from 0, so 1 is the second entry, W83782D:1.
    EXPECT_EQ(ControlOf(temperature, 1078)["selected"], 1);
    EXPECT_EQ(ControlOf(temperature, 1100)["text"], "Warning/\u00B0C");
    ExpectTemplateOrder(place.Page(3), FanPageTemplate());
    EXPECT_EQ(ControlOf(place.Page(3), 1097)["text"], "CPU");
    const Json about = place.Page(8);
    ExpectTemplateOrder(about, AboutPageTemplate());
    EXPECT_EQ(about["controls"][0]["kind"], "icon");
    EXPECT_EQ(about["controls"][0]["icon"], 102);
    const QImage first(QString::fromStdString(place.File("sheet-1.png")));
    const QImage third(QString::fromStdString(place.File("sheet-3.png")));
    // An image that can't be loaded is null and has no size, so the comparisons below need a
    // loaded picture.
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), third.size()) << "the same window";
    EXPECT_NE(first, third) << "with another page in front";
    // The picture of the main window is written as before.
    EXPECT_TRUE(std::filesystem::exists(place.File("main-window.json")));
}

// The steps reach the pages through their widgets, OK stores and writes, and the
// closed sheet leaves no pages to picture.
TEST(SheetRender, TheStepsChangeThePagesAndOkWritesThem) {
    SheetRenderPlace place;
    const test::ProgramRun run = place.Render(R"([
        {"command": 40022},
        {"spin": 1065, "steps": 3},
        {"spin": 1067, "steps": -15},
        {"type": 1132, "text": "V\u00e9"},
        {"page": 4},
        {"select": 1121, "item": 2},
        {"click": 1103},
        {"browse": 1130, "file": "/opt/\u03a9/alarm"},
        {"browse": 1131, "file": "cancel"},
        {"sheet": "ok"}])",
                                              {"--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string registry = test::ReadText(place.Registry());
    // Each line is looked for anywhere in the file, so the order of the values doesn't matter. The
    // two texts differ in encoding: the label's é is the single byte E9, while the path's Ω keeps
    // its two UTF-8 bytes CE A9.
    for (const std::string line : {
             "\"VoltWarnThreshold\"=dword:00000004",  // dragged down by the critical one
             "\"VoltCriticalThreshold\"=dword:00000005",
             "\"VoltLabel1\"=\"V\xE9\"",  // code page 1252
             "\"SuspendCritical\"=dword:00000002",
             "\"Log1\"=dword:00000001",
             "\"WarningExecPath\"=\"/opt/\xCE\xA9/alarm\"",  // the file system's bytes
             "\"CriticalExecPath\"=\"\"",
         }) {
        EXPECT_NE(registry.find(line), std::string::npos) << line << "\n" << registry;
    }
    EXPECT_NE(run.out.find("property sheet closed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cycle evaluation"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(place.File("sheet-1.json"))) << "the sheet is closed";
}

// A click goes to the window in front: the sheet's page, or the main window once it
// has opened over it.
TEST(SheetRender, AClickGoesToTheWindowInFront) {
    SheetRenderPlace place;
    // The tray click comes before the command, so the sheet is the later window and gets the
    // click. The case MainWindowInFront has them the other way round and is refused.
    ASSERT_EQ(place
                  .Render(R"([{"tray": "left-click"}, {"command": 40022}, {"page": 6},
                              {"click": 1122}])")
                  .exitCode,
              0);
    EXPECT_EQ(ControlOf(place.Page(6), 1122)["checked"], true);
    EXPECT_EQ(ControlOf(place.Page(6), 1121)["checked"], false);
}

// The keyboard's steps on a page: Tab into the Display page's unit radio buttons, the
// Down arrow checks Fahrenheit, Enter is OK.
TEST(SheetRender, TheArrowKeysCheckARadioButton) {
    SheetRenderPlace place;
    // Focus starts on the page's first control, 1117. Five Tabs pass 1118, 1119, 1120 and 1123 and
    // reach 1121, the checked Celsius button; Down moves to 1122, and Enter stores it. A control
    // added to the page before the radio buttons changes the number of Tabs needed.
    ASSERT_EQ(place
                  .Render(R"([{"command": 40022}, {"page": 6}, {"key": "Tab"}, {"key": "Tab"},
                              {"key": "Tab"}, {"key": "Tab"}, {"key": "Tab"}, {"key": "Down"},
                              {"key": "Enter"}])")
                  .exitCode,
              0);
    const std::string registry = test::ReadText(place.Registry());
    EXPECT_NE(registry.find("\"TempUnits\"=hex:46"), std::string::npos) << registry;
}

struct FailingSheetStep {
    const char* name;
    const char* steps;
    const char* message;
    const char* board;  // a board file of tests/boards, or null for the demo board
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const FailingSheetStep& f, std::ostream* os) {
    *os << f.name;
}

class SheetStepFails : public ::testing::TestWithParam<FailingSheetStep> {};

TEST_P(SheetStepFails, EndsTheRunWithExitCodeTwoAndOneLineNamingIt) {
    const FailingSheetStep& f = GetParam();
    SheetRenderPlace place;
    std::vector<std::string> args;
    if (f.board != nullptr) {
        const std::string board = place.home.File("board.json");
        // The run gets a copy in its own directory, so nothing it does to its board file reaches
        // the one under tests/boards.
        test::WriteText(board,
                        test::ReadText(std::string(KELVORA_TEST_DIR) + "/boards/" + f.board));
        args = {"--board", board};
    }
    const test::ProgramRun run = place.Render(f.steps, args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(f.message), std::string::npos) << run.err;
    // The first line break must be the last character, which means exactly one line. The check
    // above it is what demands a text at all, since with empty output both sides here would be
    // npos.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(place.Out())) << "no pictures of a failed run";
}

// Steps count from 1 and are echoed as JSON without spaces, so a message must be spelled that way.
// Most cases open the sheet first, because otherwise the refusal would be that it isn't open.
// RelativeBrowsePath stays on page 1, where there is no control 1130, and still gets the complaint
// about the path: that check comes before the control is looked up.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetStepFails,
    ::testing::Values(
        FailingSheetStep{"NotOpen", R"([{"page": 2}])",
                         "step 1 {\"page\":2}: the property sheet is not open", nullptr},
        FailingSheetStep{"OkNotOpen", R"([{"sheet": "ok"}])",
                         "step 1 {\"sheet\":\"ok\"}: the property sheet is not open", nullptr},
        FailingSheetStep{"ClosedByOk", R"([{"command": 40022}, {"sheet": "ok"}, {"spin": 1065,
                           "steps": 1}])",
                         "step 3 {\"spin\":1065,\"steps\":1}: the property sheet is not open",
                         nullptr},
        FailingSheetStep{"NoSuchPage", R"([{"command": 40022}, {"page": 9}])",
                         "step 2 {\"page\":9}: the property sheet has pages 1 to 8", nullptr},
        FailingSheetStep{"NoSuchControl", R"([{"command": 40022}, {"spin": 1110, "steps": 1}])",
                         "control 1110: the page shown has no control with that id", nullptr},
        FailingSheetStep{"ClickOnNoControl", R"([{"command": 40022}, {"click": 1010}])",
                         "control 1010: the page shown has no control with that id", nullptr},
        FailingSheetStep{"SpinANumberField", R"([{"command": 40022}, {"spin": 1054, "steps": 1}])",
                         "control 1054: that control does not take this step", nullptr},
        FailingSheetStep{"TypeIntoAList",
                         R"([{"command": 40022}, {"page": 4}, {"type": 1121, "text": "x"}])",
                         "control 1121: that control does not take this step", nullptr},
        FailingSheetStep{"ClickANumberField", R"([{"command": 40022}, {"click": 1054}])",
                         "control 1054: that control does not take this step", nullptr},
        FailingSheetStep{"Disabled", R"([{"command": 40022}, {"spin": 1061, "steps": 1}])",
                         "control 1061: that control is disabled", "chips/lm78-isa.json"},
        FailingSheetStep{"NoSuchItem",
                         R"([{"command": 40022}, {"page": 4}, {"select": 1121, "item": 3}])",
                         "control 1121: the list has no such entry", nullptr},
        FailingSheetStep{"BrowseButtonClicked",
                         R"([{"command": 40022}, {"page": 4}, {"click": 1130}])",
                         "control 1130: a browse button is pressed with a browse step", nullptr},
        FailingSheetStep{"BrowseNoButton",
                         R"([{"command": 40022}, {"page": 4}, {"browse": 1128, "file": "/a"}])",
                         "control 1128: that control does not take this step", nullptr},
        FailingSheetStep{"MainWindowInFront",
                         R"([{"command": 40022}, {"page": 4}, {"tray": "left-click"},
                             {"click": 1106}])",
                         "step 4 {\"click\":1106}: the main window has no control 1106", nullptr},
        FailingSheetStep{"RelativeBrowsePath",
                         R"([{"command": 40022}, {"browse": 1130, "file": "alarm"}])",
                         "steps.json: step 2 {\"browse\":1130,\"file\":\"alarm\"}: \"file\" "
                         "needs an absolute path or \"cancel\"",
                         nullptr}),
    test::CaseName());

}  // namespace
}  // namespace kelvora
