// The history graph as pictures: `kelvora --plot` on a simulated day's log and on
// files that are no log to draw, and the tray menu's View Graph in a --render run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_kelvora.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

// Log1 turns the history log on, and an interval of 1 minute and 0 seconds gives a record every
// minute. The malformed-line test depends on this when it looks for the record of 00:01:00.
constexpr char kHistoryEveryMinute[] =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
    "\"TempUnits\"=hex:43\n\"Log1\"=dword:00000001\n\"LogInterval\"=dword:00000001\n"
    "\"LogIntervalSec\"=dword:00000000\n";

// The two directories keep a run's inputs apart from its results: the registry file and the locks
// are in home, while work is the current directory in which the log appears. The constructor
// stores the registry file, so a test can start a run straight away.
struct GraphPlace {
    test::TempDir home, work;
    GraphPlace() { test::WriteText(Registry(), kHistoryEveryMinute); }
    std::string Registry() const { return home.File("r.reg"); }
    std::string Log() const { return work.File("KelvoraHistoryLog.txt"); }
    // The lock, home and runtime directories all point into this place's own home, so runs of
    // different tests do not share them. The empty DISPLAY names no X display to open.
    test::ProgramRun Run(const std::vector<std::string>& args) const {
        return test::RunKelvora(args,
                                {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
                                 "XDG_RUNTIME_DIR=" + home.path(), "DISPLAY="},
                                work.path());
    }
    // A simulated day on the demo board, a history record every minute.
    void SimulateDay() const {
        // 86400 seconds are 24 hours, or 1440 intervals of a minute. A failed ASSERT leaves only
        // this function; the calling test then goes on to its own checks.
        const test::ProgramRun run = Run({"--registry", Registry(), "--simulate", "86400"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
};

// Pixels of a colour no text, grid or background has (those are greys): the lines.
int LinePixels(const QImage& image, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int high = std::max({c.red(), c.green(), c.blue()});
            const int low = std::min({c.red(), c.green(), c.blue()});
            // The spread between the strongest and weakest channel tells colour from grey: (128,
            // 128, 128) gives 0 and is not counted, (200, 40, 40) gives 160 and is. The comparison
            // adds 1 or 0.
            n += high - low > 80;
        }
    }
    return n;
}

// Dark pixels (text) in the columns from `left` to `right`.
int TextPixels(const QImage& image, int left, int right, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The strongest channel must be dark, so a strongly coloured line such as (200, 0, 0)
            // does not pass for text.
            n += std::max({c.red(), c.green(), c.blue()}) < 120;
        }
    }
    return n;
}

// Each third of the picture holds lines across most of its width, the value axis's
// numbers at its left and the legend's names at its right.
void ExpectThreeDrawnPanels(const QImage& image) {
    for (int panel = 0; panel < 3; ++panel) {
        // Multiplying before dividing makes each panel end where the next begins, even when the
        // height is no multiple of three. A height of 1000 gives rows 0 to 333, 333 to 666 and 666
        // to 1000, with the end row excluded.
        const int top = image.height() * panel / 3;
        const int bottom = image.height() * (panel + 1) / 3;
        // More coloured pixels than the picture has columns, so a few stray dots or a short stroke
        // are not enough.
        EXPECT_GT(LinePixels(image, top, bottom), image.width()) << "panel " << panel;
        EXPECT_GT(TextPixels(image, 0, 60, top, bottom), 100) << "axis of panel " << panel;
        EXPECT_GT(TextPixels(image, image.width() - 120, image.width(), top, bottom), 100)
            << "legend of panel " << panel;
    }
}

TEST(HistoryPlot, ASimulatedDayIsDrawnAtTheDefaultAndAGivenSize) {
    GraphPlace place;
    place.SimulateDay();
    const std::string picture = place.work.File("day.png");
    test::ProgramRun run = place.Run({"--plot", place.Log(), "--output", picture});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // An untouched log gives no warning about skipped lines, which shows that the program can read
    // back each line it wrote.
    EXPECT_EQ(run.err, "");
    QImage image(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(1200, 900));
    ExpectThreeDrawnPanels(image);
    // The second picture goes over the first under the same name. Its different size proves that
    // the image loaded next is the new one.
    run = place.Run({"--plot", place.Log(), "--output", picture, "--size", "800x1000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    image = QImage(QString::fromStdString(picture));
    ASSERT_EQ(image.size(), QSize(800, 1000));
    ExpectThreeDrawnPanels(image);
}

TEST(HistoryPlot, MalformedLinesAreSkippedAndCountedInOneWarning) {
    GraphPlace place;
    place.SimulateDay();
    std::string text = test::ReadText(place.Log());
    // The inserted text starts with a line break and ends without one, because the break found by
    // the search then closes it. That makes two bad lines: one with no timestamp, and one with a
    // timestamp but a single value. If the search found nothing, insert would throw.
    text.insert(text.find("\n2001-01-01 00:01:00"), "\nnot a record\n2001-01-01 00:00:30   1.50");
    test::WriteText(place.Log(), text);
    const test::ProgramRun run =
        place.Run({"--plot", place.Log(), "--output", place.work.File("day.png")});
    // Bad lines alone do not make the run fail; the picture is still drawn at the default size.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err,
              "kelvora: " + place.Log() + ": 2 lines are not a history record and were skipped\n");
    EXPECT_EQ(QImage(QString::fromStdString(place.work.File("day.png"))).size(), QSize(1200, 900));
}

// The picture replaces what stood under its name (a link is replaced, never written
// through); a picture that cannot be written is one line and exit code 1.
TEST(HistoryPlot, ThePictureReplacesALinkAndAnUnwritablePlaceIsSaid) {
    GraphPlace place;
    place.SimulateDay();
    const std::string victim = place.home.File("victim.txt");
    test::WriteText(victim, "untouched");
    const std::string picture = place.work.File("day.png");
    ASSERT_EQ(symlink(victim.c_str(), picture.c_str()), 0);
    test::ProgramRun run = place.Run({"--plot", place.Log(), "--output", picture});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::ReadText(victim), "untouched");
    // is_symlink looks at the name itself without following it, so a regular file must now stand
    // where the link was.
    EXPECT_FALSE(std::filesystem::is_symlink(picture));
    EXPECT_EQ(QImage(QString::fromStdString(picture)).size(), QSize(1200, 900));
    const std::string nowhere = place.work.File("no/such/dir/day.png");
    run = place.Run({"--plot", place.Log(), "--output", nowhere});
    EXPECT_EQ(run.exitCode, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason that follows the prefix is left open.
    EXPECT_EQ(run.err.rfind("kelvora: " + nowhere + " cannot be written: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// Besides "/dir", two more texts are markers: "/large" makes a file just over the size limit and
// "/missing" creates none. Any other text, the empty one included, is written as it stands.
struct Unplottable {
    const char* name;
    std::string text;  // the file's content; "/dir" makes it a directory
    std::string said;  // what the one line says after the file's name
};

class HistoryPlotRefuses : public ::testing::TestWithParam<Unplottable> {};

TEST_P(HistoryPlotRefuses, OneLineExitCodeOneAndNoPicture) {
    const Unplottable& c = GetParam();
    GraphPlace place;
    const std::string file = place.work.File("log.txt");
    if (c.text == "/dir") {
        std::filesystem::create_directory(file);
    } else if (c.text == "/large") {
        test::WriteText(file, "Kelvora History Log\n");
        // 64 << 20 is 67108864 bytes, and one more is the smallest size over the limit. The file
        // begins with the proper title, so its size is the only thing that differs from an
        // accepted start.
        std::filesystem::resize_file(file, (size_t{64} << 20) + 1);  // sparse: no disk taken
    } else if (c.text != "/missing") {
        test::WriteText(file, c.text);
    }
    const std::string picture = place.work.File("out.png");
    const test::ProgramRun run = place.Run({"--plot", file, "--output", picture});
    EXPECT_EQ(run.exitCode, 1);
    // The whole error output is compared, so a second line would fail the test as well.
    EXPECT_EQ(run.err, "kelvora: " + file + " " + c.said + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(picture));
}

// In HeaderOnly the string is split after \xB0 because a hex escape takes in every hex digit that
// follows, and the C of the unit would be one of them. That case passes the title check and fails
// only for want of records, hence the same message as for an empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, HistoryPlotRefuses,
    ::testing::Values(
        Unplottable{"Empty", "", "holds no history records"},
        Unplottable{"HeaderOnly",
                    "Kelvora History Log\n-------------------\n"
                    "                    [                        Voltage/V                "
                    "           ] [    Temperature/\xC2\xB0"
                    "C   ] [   Fan/RPM  ]\n",
                    "holds no history records"},
        Unplottable{"NotAHistoryLog", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n",
                    "is not a history log of Kelvora (it does not begin with \"Kelvora "
                    "History Log\")"},
        Unplottable{"Missing", "/missing", "does not exist"},
        Unplottable{"Directory", "/dir", "is not a regular file"},
        Unplottable{"LargerThan64MiB", "/large", "is larger than 64 MiB"}),
    test::CaseName());

// Wrong options end with exit code 2, while a file that cannot be drawn gives 1. No x.txt is ever
// created here, yet the message is about the options, so they are checked before the log is looked
// for. The two bad sizes differ: "1200" has no height, and "100x900" has a width under 300.
TEST(HistoryPlot, ItsOptionsGoTogether) {
    GraphPlace place;
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--plot", "x.txt"}, "--plot needs --output PNG, the picture to write"},
        {{"--output", "x.png"}, "--output and --size go with --plot"},
        {{"--plot", "x.txt", "--output", "x.png", "--size", "1200"},
         "--size needs WIDTHxHEIGHT in pixels, each 300 to 8000 (\"1200x900\"), not \"1200\""},
        {{"--plot", "x.txt", "--output", "x.png", "--size", "100x900"},
         "--size needs WIDTHxHEIGHT in pixels, each 300 to 8000 (\"1200x900\"), not \"100x900\""},
        {{"--plot", "x.txt", "--output", "x.png", "--simulate", "5"},
         "--plot draws a history log; it goes only with --output and --size"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = place.Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        EXPECT_EQ(run.err, "kelvora: " + c.said + " (kelvora --help lists the options)\n");
    }
}

// A --render run of a simulated hour with the steps given; the pictures go to "pictures".
test::ProgramRun RenderHour(const GraphPlace& place, const std::string& steps) {
    // The steps file goes to home, which leaves work to the log and the pictures. The run is
    // returned unchecked because one caller expects it to fail.
    test::WriteText(place.home.File("steps.json"), steps);
    return place.Run({"--registry", place.Registry(), "--simulate", "3600", "--render",
                      place.work.File("pictures"), "--actions", place.home.File("steps.json")});
}

TEST(HistoryGraphWindow, ViewGraphFromTheMenuIsPicturedAsGraphPng) {
    // The same command is given once by itself and once with a right-click on the tray. Each pass
    // has its own GraphPlace, so a graph.png from the first cannot satisfy the second.
    for (const char* steps : {R"([{"command": 40028, "at": 600}])",
                              R"([{"tray": "right-click", "command": 40028, "at": 600}])"}) {
        GraphPlace place;
        const test::ProgramRun run = RenderHour(place, steps);
        ASSERT_EQ(run.exitCode, 0) << steps << run.err;
        const QImage graph(QString::fromStdString(place.work.File("pictures/graph.png")));
        ASSERT_EQ(graph.size(), QSize(1200, 900)) << steps;
        ExpectThreeDrawnPanels(graph);
    }
}

TEST(HistoryGraphWindow, WithoutAGraphOpenThereIsNoGraphPng) {
    GraphPlace place;
    const test::ProgramRun run = RenderHour(place, "[]");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The main window's picture shows that rendering took place, so the absence of graph.png means
    // something.
    EXPECT_TRUE(std::filesystem::exists(place.work.File("pictures/main-window.png")));
    EXPECT_FALSE(std::filesystem::exists(place.work.File("pictures/graph.png")));
}

// A link planted under the log's name keeps the history log off: the item is greyed.
TEST(HistoryGraphWindow, TheGreyedItemCannotBeChosen) {
    GraphPlace place;
    // The link has to be there before the run starts, since the program finds it when it comes to
    // use the log's name.
    ASSERT_EQ(symlink("/dev/null", place.Log().c_str()), 0);
    const test::ProgramRun run =
        RenderHour(place, R"([{"tray": "right-click", "command": 40028}])");
    // Choosing a greyed item ends the run with the same exit code as wrong options, and the
    // message names the item.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("the tray menu's item 40028 is greyed"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(place.work.File("pictures/graph.png")));
}

}  // namespace
}  // namespace kelvora
