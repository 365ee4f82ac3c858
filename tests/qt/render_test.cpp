// `kelvora --render DIR [--actions FILE]`: the files of the desktop front end as it
// stands, drawn offscreen, checked against the models; and the user's steps replayed
// on the real widgets, with the refusal of a step that cannot be carried out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry_store.h"
#include "qt_rig.h"
#include "support/run_kelvora.h"
#include "support/test_names.h"
#include "text/text_utf8.h"
#include "ui/dialog_units.h"
#include "ui/icons.h"
#include "ui/main_window_template.h"
#include "ui/qt/dialog_view.h"
#include "ui/qt/icon_images.h"

namespace kelvora {
namespace {

using Json = nlohmann::json;

// The text ends right after the key's line, so value lines can be appended to it directly, as the
// constructor of RenderPlace and the message box test do.
constexpr char kRegistryHead[] =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n";
// Degrees Celsius, and only the first temperature on the icon, so that the picture
// after the first tick is known.
constexpr char kSettings[] =
    "\"TempUnits\"=hex:43\n\"TempStatusIcon0\"=dword:00000001\n"
    "\"TempStatusIcon1\"=dword:00000000\n\"TempStatusIcon2\"=dword:00000000\n"
    "\"TempStatusIcon3\"=dword:00000000\n";

struct RenderPlace {
    test::TempDir home, work;
    RenderPlace() { test::WriteText(Registry(), std::string(kRegistryHead) + kSettings); }
    std::string Registry() const { return home.File("r.reg"); }
    std::string Out() const { return work.File("pictures"); }
    test::ProgramRun Render(std::vector<std::string> args, const std::string& steps = "") {
        args.insert(args.end(), {"--registry", Registry(), "--render", Out()});
        if (!steps.empty()) {
            test::WriteText(home.File("steps.json"), steps);
            args.insert(args.end(), {"--actions", home.File("steps.json")});
        }
        return test::RunKelvora(args,
                                {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
                                 "XDG_RUNTIME_DIR=" + home.path(), "DISPLAY="},
                                work.path());
    }
    QImage Image(const std::string& name) const {
        return QImage(QString::fromStdString(Out() + "/" + name));
    }
    Json Window() const { return Json::parse(test::ReadText(Out() + "/main-window.json")); }
};

// The model's picture after the first tick on the same board with the same settings.
TrayIconImage ModelIcon(const std::string& board) {
    test::QtRig rig(board);
    // The byte 'C' is 0x43, the same value as hex:43 in kSettings. These entries and kSettings
    // must change together, or the model and the program draw different icons. They are set before
    // Start so that they are in place when the start-up sequence runs.
    rig.registry.values["TempUnits"] = {kRegBinary, {'C'}};
    // A dword is stored low byte first: i = 0 gives the bytes 1, 0, 0, 0, which is dword:00000001,
    // and the other three give 0.
    for (int i = 0; i < 4; ++i)
        rig.registry.values["TempStatusIcon" + std::to_string(i)] = {
            kRegDword, {static_cast<uint8_t>(i == 0), 0, 0, 0}};
    rig.Start();
    rig.RunTo(200);
    return rig.window.Tray().image;
}

// Looks up each of the 256 pixels in the model's palette and stops at the first that differs. An
// ASSERT leaves only this helper, so the calling test goes on after a failure here.
void ExpectPictureOf(const TrayIconImage& model, const QImage& png) {
    ASSERT_EQ(png.size(), QSize(16, 16));
    // With no alpha channel every pixel reads as opaque, which is what qRgb yields, so the
    // comparison below covers the whole value.
    EXPECT_FALSE(png.hasAlphaChannel());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const PaletteEntry c = IconPixelColour(model, x, y);
            ASSERT_EQ(png.pixel(x, y), qRgb(c.red, c.green, c.blue)) << x << "," << y;
        }
    }
}

TEST(Render, TheTrayIconIsThePixelArrayInItsPaletteColours) {
    const struct {
        // Either the name "demo" or the full JSON text of a board, not a path.
        std::string board;
        QRgb background;
        QRgb lit;
    } cases[] = {
        {"demo", qRgb(0, 0, 0), qRgb(0, 255, 0)},
        {test::BoardFile("desktop/cold.json"), qRgb(0, 0, 255), qRgb(0, 255, 0)},
    };
    for (const auto& c : cases) {
        RenderPlace place;
        // The command line takes "demo" or a file's path, so JSON text is first written to a file.
        // ModelIcon hands `c.board` itself to the rig, which takes the text.
        const std::string board = c.board == "demo" ? "demo" : place.home.File("board.json");
        if (board != "demo")
            test::WriteText(board, c.board);
        const test::ProgramRun run = place.Render({"--board", board});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // A successful run must keep stderr empty, so a stray notice from Qt fails the test too.
        EXPECT_EQ(run.err, "");
        const QImage icon = place.Image("tray-icon.png");
        ExpectPictureOf(ModelIcon(c.board), icon);
        EXPECT_EQ(icon.pixel(0, 1), c.background) << "below the frame, left of the digits";
        // Both 3 and 0 light the top segment, so one pixel serves both boards.
        EXPECT_EQ(icon.pixel(5, 3), c.lit) << "segment A of the tens digit (3 or 0)";
        const QImage large = place.Image("tray-icon-x8.png");
        ASSERT_EQ(large.size(), QSize(128, 128));
        for (int y = 0; y < 128; ++y) {
            // Integer division maps each 8x8 block to one pixel of the small icon: (17, 9) must
            // equal (2, 1), and the last column, 127, falls on 15.
            for (int x = 0; x < 128; ++x)
                ASSERT_EQ(large.pixel(x, y), icon.pixel(x / 8, y / 8)) << x << "," << y;
        }
    }
}

TEST(Render, TooltipAndLampsAsTheModelsHaveThem) {
    RenderPlace place;
    ASSERT_EQ(place.Render({}).exitCode, 0);
    const std::string tooltip = test::ReadText(place.Out() + "/tooltip.txt");
    EXPECT_EQ(tooltip, "MB:36.0\u00B0C, CPU:47.5\u00B0C, Aux1:31.0\u00B0C; Chassis:3292\n");
    for (const int id : {kLampGrey, kLampBrightRed, kLampDarkRed, kLampGreen}) {
        const QImage png = place.Image("lamp-" + std::to_string(id) + ".png");
        const RgbaIcon& lamp = *LampIcon(id);
        ASSERT_EQ(png.size(), QSize(16, 16)) << id;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Rgba p = lamp.At(x, y);
                const QRgb got = png.pixel(x, y);
                ASSERT_EQ(qAlpha(got), p.alpha) << id << " at " << x << "," << y;
                // A fully transparent pixel shows no colour, so its alpha alone is compared.
                if (p.alpha != 0) {
                    ASSERT_EQ(got, qRgba(p.red, p.green, p.blue, p.alpha)) << id;
                }
            }
        }
    }
}

// The window closed: pictured as it would open, in template order, with the pixels
// each control takes by the font's dialog units.
TEST(Render, TheMainWindowsControlsInTemplateOrderWithTheirPixels) {
    RenderPlace place;
    ASSERT_EQ(place.Render({}).exitCode, 0);
    const Json window = place.Window();
    EXPECT_EQ(window["caption"], "Kelvora");
    EXPECT_EQ(window["open"], false);
    const DialogTemplate& t = MainWindowTemplate();
    const Json& controls = window["controls"];
    // The loop indexes both lists in step, so a different length has to end the test here.
    ASSERT_EQ(controls.size(), t.controls.size());
    // The units are worked out from the template's font at run time, so the expected pixels follow
    // the font in use instead of being fixed numbers.
    const DialogBaseUnits base = BaseUnitsOf(DialogFont(t));
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const Json& j = controls[i];
        SCOPED_TRACE("control " + std::to_string(i));
        // A control without an id is written as null, not as the value of kNoControlId.
        EXPECT_EQ(j["id"], c.id == kNoControlId ? Json(nullptr) : Json(c.id));
        EXPECT_EQ(j["kind"], ControlKindName(c.kind));
        EXPECT_EQ(j["rect"], Json::array({c.rect.x, c.rect.y, c.rect.width, c.rect.height}));
        const PixelRect r = DialogRectToPixels(c.rect, base);
        const bool lamp = c.kind == ControlKind::Lamp;
        // A lamp takes its position from the template but its size from the 16x16 icon.
        EXPECT_EQ(j["pixels"], Json::array({r.x, r.y, lamp ? 16 : r.width, lamp ? 16 : r.height}));
        // Checked in both directions: a check box must have the key, and any other control must
        // not.
        EXPECT_EQ(j.contains("checked"), c.kind == ControlKind::Check);
        if (lamp) {
            EXPECT_GE(j["lamp"].get<int>(), kLampGrey);
            EXPECT_LE(j["lamp"].get<int>(), kLampGreen);
        }
    }
    // Returns a copy of the first control with this id.
    const auto find = [&](int id) {
        for (const Json& j : controls) {
            if (j["id"] == id)
                return j;
        }
        // An unknown id gives a null value; indexing it yields null again, so the expectation
        // fails instead of the test crashing.
        return Json();
    };
    EXPECT_EQ(find(1010)["text"], "Vccp1");
    EXPECT_EQ(find(1010)["checked"], true);
    EXPECT_EQ(find(1012)["checked"], false);  // +5Vsb is not checked by default
    EXPECT_EQ(find(1099)["text"], "Temperature/\u00B0C");
    EXPECT_EQ(find(1031)["enabled"], false);  // Aux2 has no source
    EXPECT_EQ(find(1019)["text"], "1.65");
    EXPECT_EQ(find(1042)["lamp"], kLampGreen);
    EXPECT_EQ(find(1044)["lamp"], kLampGrey);
    const QImage picture = place.Image("main-window.png");
    const PixelRect client = DialogRectToPixels({0, 0, t.width, t.height}, base);
    EXPECT_EQ(picture.size(), QSize(client.width, client.height));
}

// The alarm-demo board on the desktop front end: the warning opens the main window at
// 5 s and lasts (the window leaves its hot channel checked) to the critical suspend at
// the seventh cycle and past the resume (60 s of local time with the 20-s sleep); at
// the end the window shows the channel checked with a red lamp and the icon the 70
// degrees in the warning's red frame.
TEST(Render, TheAlarmDemoShowsItsWarningAndItsCriticalEpisode) {
    RenderPlace place;
    const test::ProgramRun run =
        place.Render({"--board", "alarm-demo", "--simulate", "60", "--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {
             "+5.000 warning action open main window\n",
             "+5.000 command open\n",
             "+25.000 cycle timer warningCount=6 criticalCount=6\n",
             "+30.000 critical action count=7 SuspendCritical=1\n",
             "+30.000 power request suspend\n",
             "+35.000 cycle timer warningCount=8 criticalCount=1\n",
             "+40.000 warning action event entry\n",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
    const Json window = place.Window();
    EXPECT_EQ(window["open"], true);
    for (const Json& j : window["controls"]) {
        if (j["id"] == 1028) {
            EXPECT_EQ(j["checked"], true);
            EXPECT_EQ(j["enabled"], true);
        }
        if (j["id"] == 1032) {
            EXPECT_EQ(j["text"], "70.0");
        }
        if (j["id"] == 1051) {
            EXPECT_TRUE(j["lamp"] == kLampBrightRed || j["lamp"] == kLampDarkRed) << j["lamp"];
        }
    }
    EXPECT_EQ(test::ReadText(place.Out() + "/tooltip.txt"), "MB:70.0\u00B0C\n");
    const QImage icon = place.Image("tray-icon.png");
    ASSERT_EQ(icon.size(), QSize(16, 16));
    EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 0)) << "the red frame of a warning";
}

// A left click opens the window, a click on a box changes its channel, Enter
// closes it and writes the selection; the pictures show the window closed again.
TEST(RenderSteps, ReplayOnTheRealWidgets) {
    RenderPlace place;
    // Control 1028 starts checked and 1012 unchecked, so one click on each must leave CheckTemp0
    // at 0 and CheckVolt2 at 1. Enter comes last because closing the window is what writes them.
    const test::ProgramRun run = place.Render(
        {}, R"([{"tray": "left-click"}, {"click": 1028}, {"click": 1012}, {"key": "Enter"}])");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string registry = test::ReadText(place.Registry());
    EXPECT_NE(registry.find("\"CheckTemp0\"=dword:00000000"), std::string::npos) << registry;
    EXPECT_NE(registry.find("\"CheckVolt2\"=dword:00000001"), std::string::npos) << registry;
    const Json window = place.Window();
    EXPECT_EQ(window["open"], false);
    // Opened from the menu and left open: the picture is of the open window.
    RenderPlace open;
    // This needs a place of its own: the first run saved CheckTemp0 as 0, and Space would then
    // check the box instead of clearing it. With no Enter the window stays open to the end.
    ASSERT_EQ(open.Render({}, R"([{"tray": "right-click", "command": 40021}, {"key": "Tab"},
                                  {"key": "Space"}])")
                  .exitCode,
              0);
    const Json shown = open.Window();
    EXPECT_EQ(shown["open"], true);
    for (const Json& j : shown["controls"]) {
        if (j["id"] == 1028) {
            EXPECT_EQ(j["checked"], false) << "Tab to the temperatures, Space unchecks the first";
        }
    }
}

// Exit from the tray menu with the main window open: the box's change, in force since
// the click, is stored as closing the window stores it.
TEST(RenderSteps, ExitWithTheMainWindowOpenStoresItsSelection) {
    RenderPlace place;
    const test::ProgramRun run = place.Render(
        {"--trace"},
        R"([{"tray": "left-click"}, {"click": 1028}, {"tray": "right-click", "command": 40019}])");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(" exit\n"), std::string::npos) << run.out;
    const std::string registry = test::ReadText(place.Registry());
    EXPECT_NE(registry.find("\"CheckTemp0\"=dword:00000000"), std::string::npos) << registry;
    EXPECT_NE(registry.find("\"CheckVolt0\"=dword:00000001"), std::string::npos) << registry;
}

// A clear command waits for its answer while the run goes on: the cycles at 5 and
// 10 s come while the box is open, and a second clear from the menu meanwhile shows
// no second box. The answer at 12 s recreates the log, and the cycle at 15 s writes
// the one record after the header.
TEST(RenderSteps, AMessageBoxWaitsWhileTheTimersRun) {
    RenderPlace place;
    // This replaces the file the constructor wrote, so the head and kSettings have to be repeated
    // before the log values.
    test::WriteText(place.Registry(), std::string(kRegistryHead) + kSettings +
                                          "\"Log1\"=dword:00000001\n"
                                          "\"LogInterval\"=dword:00000000\n"
                                          "\"LogIntervalSec\"=dword:00000001\n");
    const test::ProgramRun run = place.Render({"--simulate", "15", "--trace"}, R"([
        {"command": 40027, "at": 2},
        {"tray": "right-click", "command": 40027, "at": 3},
        {"answer": "ok", "at": 12}])");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("+5.000 cycle timer"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("+10.000 cycle timer"), std::string::npos) << run.out;
    const std::string log = test::ReadText(place.work.File("KelvoraHistoryLog.txt"));
    // The missing 5 s and 10 s times show that the log begins anew with the answer at 12 s; the 15
    // s record shows that logging then goes on.
    EXPECT_EQ(log.find("00:00:05"), std::string::npos) << log;
    EXPECT_EQ(log.find("00:00:10"), std::string::npos) << log;
    EXPECT_NE(log.find("00:00:15"), std::string::npos) << log;
}

// The steps file is read as a board file is: a FIFO is not waited on, a device or a
// huge file is not read whole; each is one line and exit code 2.
TEST(RenderSteps, AStepsFileThatIsNoSmallRegularFileIsRefusedInOneLine) {
    RenderPlace place;
    const std::string fifo = place.home.File("fifo.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = place.home.File("large.json");
    test::WriteText(large, "[" + std::string(size_t{2} << 20, ' ') + "]");
    struct Case {
        std::string file;
        const char* message;
    } cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {place.home.path(), "is not a regular file"},
        {large, "is larger than 1 MiB"},
        {place.home.File("missing.json"), "does not exist"},
    };
    for (const Case& c : cases) {
        const test::ProgramRun run = test::RunKelvora(
            {"--registry", place.Registry(), "--render", place.Out(), "--actions", c.file},
            {"HOME=" + place.home.path(), "XDG_RUNTIME_DIR=" + place.home.path(), "DISPLAY="},
            place.work.path());
        EXPECT_EQ(run.exitCode, 2) << c.file;
        EXPECT_EQ(run.err, "kelvora: the steps file " + c.file + " " + c.message + "\n");
    }
}

struct FailingStep {
    const char* name;
    const char* steps;
    // Searched for as a part of stderr, so a case may leave out the step's number and text.
    const char* message;
};

// GoogleTest calls this to show the parameter, so a failure prints the case's name rather than raw
// bytes.
void PrintTo(const FailingStep& f, std::ostream* os) {
    *os << f.name;
}

class RenderStepFails : public ::testing::TestWithParam<FailingStep> {};

TEST_P(RenderStepFails, EndsTheRunWithExitCodeTwoAndOneLineNamingIt) {
    RenderPlace place;
    // The run lasts 10 s, which the AfterTheEnd case relies on with its step at 11 s.
    const test::ProgramRun run = place.Render({"--simulate", "10"}, GetParam().steps);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // The first line break must be the last character, so a second line of output fails.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // RenderPlace only names this directory and does not create it, so finding it would mean the
    // program had begun to write pictures.
    EXPECT_FALSE(std::filesystem::exists(place.Out())) << "no pictures of a failed run";
}

// Steps are counted from 1 and quoted as compact JSON, without the spaces of the input. Some cases
// fail because of what came before: AfterExit needs the command that ends the program as its first
// step, and BoxLeftOpen opens a box that no later step answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderStepFails,
    ::testing::Values(
        FailingStep{"WindowNotOpen", R"([{"click": 1010}])",
                    "step 1 {\"click\":1010}: the main window is not open"},
        FailingStep{"NoSuchControl", R"([{"tray": "left-click"}, {"click": 9999}])",
                    "step 2 {\"click\":9999}: the main window has no control 9999"},
        FailingStep{"NotClickable", R"([{"tray": "left-click"}, {"click": 1019}])",
                    "control 1019 is no check box or button"},
        FailingStep{"Disabled", R"([{"tray": "left-click"}, {"click": 1031}])",
                    "control 1031 is disabled"},
        FailingStep{"NoMessageBox", R"([{"answer": "ok"}])", "no message box is open"},
        FailingStep{"NoSuchCommand", R"([{"command": 12345}])",
                    "the tray menu has no command 12345"},
        FailingStep{"NoSuchMenuItem", R"([{"tray": "right-click", "command": 1}])",
                    "the tray menu has no item 1"},
        FailingStep{"AfterTheEnd", R"([{"tray": "left-click", "at": 11}])",
                    "at 11 s it lies after the end of the run (10 s)"},
        FailingStep{"BoxLeftOpen", R"([{"command": 40026}])",
                    "a message box is open after the last step"},
        FailingStep{"AfterExit", R"([{"command": 40019}, {"tray": "left-click"}])",
                    "step 2 {\"tray\":\"left-click\"}: the program has ended"},
        FailingStep{"MalformedFile", R"([{"click": "x"}])",
                    "steps.json: step 1 {\"click\":\"x\"}: \"click\" needs a whole number"}),
    test::CaseName());

}  // namespace
}  // namespace kelvora
