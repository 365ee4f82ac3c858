// The tray on a real X server: Xvfb with Debian's XEmbed notification area trayer,
// and `kelvora --ui tray` on the demo board. The icon is embedded and shows the
// model's pixels on screen; a left click opens the main window and a second one
// closes it; a notification area that restarts gets the icon again; the menu's
// Exit ends the program with 0. Without the tools the test is skipped with the
// reason, except in CI, where they are installed and their absence is a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/hidden_window.h"
#include "app/init_instance.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/linux/regedit_document.h"
#include "platform/registry_store.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "support/memory_registry.h"
#include "support/run_kelvora.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"
#include "ui/front_end.h"

namespace kelvora {
namespace {

constexpr const char* kTools[] = {"Xvfb", "trayer", "xdotool", "import"};

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Skips the test when a tool is missing outside CI; fails inside it.
#define REQUIRE_X11_TOOLS()                                                             \
    do {                                                                                \
        for (const char* tool : kTools) {                                               \
            if (OnPath(tool))                                                           \
                continue;                                                               \
            const char* ci = std::getenv("CI");                                         \
            if (ci != nullptr && std::string(ci) == "true")                             \
                FAIL() << tool << " is missing (CI installs xvfb, trayer, xdotool and " \
                       << "imagemagick through .ci/run)";                               \
            GTEST_SKIP() << tool << " is not installed (apt-get install xvfb trayer "   \
                         << "xdotool imagemagick)";                                     \
        }                                                                               \
    } while (false)

// A process the test started, ended by its id when the test is over.
class Child {
  public:
    // `fd3` becomes the child's descriptor 3 when it is >= 0.
    Child(const std::vector<std::string>& args, const std::string& display, int fd3 = -1) {
        pid_ = fork();
        if (pid_ != 0)
            return;
        if (fd3 >= 0)
            dup2(fd3, 3);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// An X server of its own: Xvfb picks a free display and writes its number. It never
// resets: by default an X server starts afresh whenever its last client goes, and
// drops the connections that are being set up meanwhile, so a client that connects
// just as another leaves (the tools of the test come and go all the time) would find
// no display.
class XServer {
  public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0",
                                     "800x600x24", "-nolisten", "tcp"},
            "", fds[1]);
        close(fds[1]);
        // The server writes its display number and a line feed, not necessarily in
        // one piece: read up to the line feed.
        std::string number;
        char ch = 0;
        while (number.size() < 16 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (ch == '\n' && !number.empty() && Answers(":" + number))
            display_ = ":" + number;
    }
    const std::string& Display() const { return display_; }

  private:
    // Whether a client can connect: on a loaded machine the server may name its
    // display a moment before it takes connections.
    static bool Answers(const std::string& display) {
        for (int i = 0; i < 100; ++i) {
            xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
            const bool connected = xcb_connection_has_error(c) == 0;
            xcb_disconnect(c);
            if (connected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::unique_ptr<Child> server_;
    std::string display_;
};

std::string X(const std::string& display, const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Polls until `done` holds; the limit only keeps a fault from hanging the suite.
bool Eventually(const std::function<bool()>& done, int seconds = 15) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

struct Geometry {
    unsigned long window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The visible windows of the program (class "kelvora"), with their places.
std::vector<Geometry> ProgramWindows(const std::string& display) {
    std::vector<Geometry> windows;
    std::istringstream ids(X(display, "xdotool search --onlyvisible --class kelvora"));
    for (unsigned long id; ids >> id;) {
        std::istringstream shell(
            X(display, "xdotool getwindowgeometry --shell " + std::to_string(id)));
        Geometry g;
        g.window = id;
        for (std::string line; std::getline(shell, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X")
                g.x = value;
            if (key == "Y")
                g.y = value;
            if (key == "WIDTH")
                g.width = value;
            if (key == "HEIGHT")
                g.height = value;
        }
        windows.push_back(g);
    }
    return windows;
}

// The icon's window: the program's window inside the notification area at the top.
bool TrayIconWindow(const std::string& display, Geometry& icon) {
    for (const Geometry& g : ProgramWindows(display)) {
        if (g.y < 32 && g.height <= 32 && g.width <= 32) {
            icon = g;
            return true;
        }
    }
    return false;
}

bool MainWindowShown(const std::string& display, Geometry& window) {
    for (const Geometry& g : ProgramWindows(display)) {
        if (g.width > 100) {
            window = g;
            return true;
        }
    }
    return false;
}

// A window's pixels as ImageMagick's import grabs them from the server, as rows of
// RGB triples.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;
    uint32_t At(int x, int y) const {
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data() + i);
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
};

Picture Grab(const std::string& display, unsigned long window) {
    Picture picture;
    const std::string ppm =
        X(display, "import -window " + std::to_string(window) + " -depth 8 ppm:-");
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255)
        return {};
    picture.rgb = ppm.substr(static_cast<size_t>(in.tellg()));
    if (picture.rgb.size() < static_cast<size_t>(picture.width * picture.height * 3))
        return {};
    return picture;
}

// Whether the picture holds the icon, at any place and whole enlargement.
bool ShowsIcon(const Picture& p, const TrayIconImage& icon) {
    for (int k = 1; 16 * k <= p.width && 16 * k <= p.height; ++k) {
        for (int top = 0; top + 16 * k <= p.height; ++top) {
            for (int left = 0; left + 16 * k <= p.width; ++left) {
                bool same = true;
                for (int y = 0; same && y < 16 * k; ++y) {
                    for (int x = 0; same && x < 16 * k; ++x) {
                        const PaletteEntry c = IconPixelColour(icon, x / k, y / k);
                        const uint32_t rgb =
                            uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
                        same = p.At(left + x, top + y) == rgb;
                    }
                }
                if (same)
                    return true;
            }
        }
    }
    return false;
}

constexpr char kRegistry[] =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
    "\"TempUnits\"=hex:43\n\"TempStatusIcon0\"=dword:00000001\n"
    "\"TempStatusIcon1\"=dword:00000000\n\"TempStatusIcon2\"=dword:00000000\n"
    "\"TempStatusIcon3\"=dword:00000000\n";

// A front end that shows the icon, so that the model draws it, and nothing else.
class ShowingFrontEnd : public FrontEnd {
  public:
    bool ShowsTrayIcon() override { return true; }
};

// The model's icon after the first tick on the demo board with those settings.
TrayIconImage ModelIcon() {
    test::ScopedWorkDir dir;
    sim::SimulatedMachine m(test::SimSystem::Load("demo"), LocalTime{2001, 1, 1, 0, 0, 0}, false);
    test::MemoryRegistry registry;
    registry.values["TempUnits"] = {kRegBinary, {'C'}};
    for (int i = 0; i < 4; ++i)
        registry.values["TempStatusIcon" + std::to_string(i)] = {
            kRegDword, {static_cast<uint8_t>(i == 0), 0, 0, 0}};
    m.seams.registry = &registry;
    linux_platform::OwnedLogOpener logs;
    System s(m.platform(nullptr));
    s.platform.logs = &logs;
    ShowingFrontEnd frontEnd;
    MessageLoop loop;
    HiddenWindow window(s, loop, frontEnd);
    sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power, nullptr);
    InitInstance(s, window, loop, frontEnd);
    driver.RunUntil(200);
    return window.Tray().image;
}

// As a person clicks: the pointer comes from elsewhere onto the middle of `at`.
void Click(const std::string& display, const Geometry& at, int button) {
    X(display,
      "xdotool mousemove 400 590 sleep 0.2 mousemove " + std::to_string(at.x + at.width / 2) + " " +
          std::to_string(at.y + at.height / 2) + " sleep 0.2 click " + std::to_string(button));
}

// A right click on the icon, and the program's menu on screen: the menu it shows for
// the `times`-th time.
::testing::AssertionResult OpenMenu(const std::string& display, const Geometry& icon,
                                    test::RunningKelvora& program, int times) {
    Click(display, icon, 3);
    if (!program.WaitFor("tray menu", times, 10))
        return ::testing::AssertionFailure() << "no tray menu: " << program.out;
    if (!Eventually([&] { return ProgramWindows(display).size() >= 2; }))
        return ::testing::AssertionFailure() << "the menu did not open";
    return ::testing::AssertionSuccess();
}

// The program's environment on the test's X server, with its home, runtime and lock
// directories in `home`, and any variables more.
std::vector<std::string> DesktopEnv(const std::string& display, const test::TempDir& home,
                                    const std::vector<std::string>& more = {}) {
    std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home.path(),
                                    "XDG_RUNTIME_DIR=" + home.path(),
                                    "KELVORA_LOCK_DIR=" + home.path()};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

std::vector<std::string> TrayerArgs() {
    return {"trayer", "--edge",      "top",   "--align", "right", "--height",
            "32",     "--widthtype", "pixel", "--width", "200"};
}

// Whether a notification area owns the screen's tray selection (_NET_SYSTEM_TRAY_S0),
// as the program looks for it.
bool TrayHostPresent(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    bool owned = false;
    if (xcb_connection_has_error(c) == 0) {
        const char name[] = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        if (atom != nullptr) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(c);
    return owned;
}

// The notification area, once it owns the tray selection and its panel is on screen;
// null when it did not get there.
std::unique_ptr<Child> StartTrayer(const std::string& display) {
    auto trayer = std::make_unique<Child>(TrayerArgs(), display);
    if (!Eventually([&] {
            return TrayHostPresent(display) &&
                   !X(display, "xdotool search --onlyvisible --class trayer").empty();
        }))
        return nullptr;
    return trayer;
}

TEST(X11Tray, TheIconIsEmbeddedShowsTheModelsPixelsAndTheClicksWork) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start on " << x.Display();
    test::TempDir home, work;
    test::WriteText(home.File("r.reg"), kRegistry);
    // The log viewer writes down where it was started and what it was to show.
    test::WriteText(home.File("viewer"), "#!/bin/sh\necho \"$PWD $1\" > \"$HOME/viewed\"\n");
    chmod(home.File("viewer").c_str(), 0700);
    test::RunningKelvora program(
        {"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
        DesktopEnv(x.Display(), home, {"KELVORA_VIEWER=" + home.File("viewer")}), work.path());
    const TrayIconImage expected = ModelIcon();
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); }))
        << "the icon was not embedded in the notification area\n"
        << "trayer's windows: " << X(x.Display(), "xdotool search --onlyvisible --class trayer")
        << (program.WaitFor("\x01", 1, 1), program.out) << program.err;
    EXPECT_TRUE(Eventually([&] { return ShowsIcon(Grab(x.Display(), icon.window), expected); }))
        << "the icon on screen is not the model's picture";
    // A second tray instance ends at once with 0 and adds no icon.
    const test::ProgramRun second =
        test::RunKelvora({"--ui", "tray", "--registry", home.File("r.reg")},
                         DesktopEnv(x.Display(), home), work.path());
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(ProgramWindows(x.Display()).size(), 1u);

    // A left click opens the main window; moved aside, a second click closes it.
    Click(x.Display(), icon, 1);
    Geometry window;
    ASSERT_TRUE(Eventually([&] { return MainWindowShown(x.Display(), window); })) << program.err;
    EXPECT_EQ(X(x.Display(), "xdotool getwindowname " + std::to_string(window.window)),
              "Kelvora\n");
    // Out of the way of the icon (there is no window manager to keep the notification
    // area free): moved until it stays moved.
    ASSERT_TRUE(Eventually([&] {
        X(x.Display(), "xdotool windowmove " + std::to_string(window.window) + " 0 300");
        return MainWindowShown(x.Display(), window) && window.x == 0 && window.y == 300;
    }));
    Click(x.Display(), icon, 1);
    EXPECT_TRUE(Eventually([&] { return !MainWindowShown(x.Display(), window); }))
        << "a second left click did not close the main window";
    EXPECT_TRUE(program.WaitFor("tray click closes main window", 1, 5)) << program.out;

    // The notification area goes away and comes back: the icon is added again.
    trayer->Stop();
    EXPECT_TRUE(Eventually([&] { return !TrayIconWindow(x.Display(), icon); }));
    trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start again";
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); }))
        << "the icon was not added to the new notification area";
    EXPECT_TRUE(Eventually([&] { return ShowsIcon(Grab(x.Display(), icon.window), expected); }));

    // The right click's menu: Logs, View Event by the mnemonics starts the viewer
    // with the log's name in the working directory.
    ASSERT_TRUE(OpenMenu(x.Display(), icon, program, 1));
    X(x.Display(), "xdotool key l sleep 0.3 key e");
    ASSERT_TRUE(Eventually([&] { return !test::ReadText(home.File("viewed")).empty(); }));
    EXPECT_EQ(test::ReadText(home.File("viewed")), work.path() + " KelvoraEventLog.txt\n");
    // Its Exit: the program ends with 0.
    ASSERT_TRUE(Eventually([&] { return ProgramWindows(x.Display()).size() == 1; }));
    ASSERT_TRUE(OpenMenu(x.Display(), icon, program, 2));
    X(x.Display(), "xdotool key x");
    EXPECT_EQ(program.WaitForExit(15), 0) << program.err;
}

// The registry file's line for a double value, as the program formats it.
std::string DoubleLine(const std::string& name, double value) {
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return linux_platform::RegeditDocument::FormatValue(name, kRegBinary, bytes);
}

// The menu's Properties opens the sheet on a real desktop; the Up key in the first
// number field moves its spinner, and Enter is OK: the value is stored, the sheet
// goes and the loop puts the settings in force.
TEST(X11Tray, ThePropertySheetOpensFromTheMenuAndItsOkStores) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start on " << x.Display();
    test::TempDir home, work;
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); })) << program.err;
    ASSERT_TRUE(OpenMenu(x.Display(), icon, program, 1));
    X(x.Display(), "xdotool key p");
    std::string sheet;
    ASSERT_TRUE(Eventually([&] {
        sheet = X(x.Display(), "xdotool search --onlyvisible --name '^Kelvora Properties$'");
        return !sheet.empty();
    })) << program.out;
    EXPECT_TRUE(program.WaitFor("property sheet opens", 1, 5));
    // The demo's Vccp1 is 1.65 V: one step up is position 166, stored as 166 x 0.01.
    X(x.Display(), "xdotool key --window " + sheet.substr(0, sheet.find('\n')) + " Up Return");
    ASSERT_TRUE(program.WaitFor("property sheet closed", 1, 10)) << program.out;
    EXPECT_NE(test::ReadText(home.File("r.reg")).find(DoubleLine("VoltNominal0", 166 * 0.01)),
              std::string::npos)
        << test::ReadText(home.File("r.reg"));
    EXPECT_TRUE(Eventually([&] {
        return X(x.Display(), "xdotool search --onlyvisible --name '^Kelvora Properties$'").empty();
    })) << "the closed sheet's window stayed";
}

// Without port access the start-up shows why in a warning box titled "Kelvora";
// once it is answered, the program ends with exit code 1.
TEST(X11Tray, NoPortAccessIsAWarningBoxAndExitCodeOne) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    test::TempDir home, work;
    test::RunningKelvora program(
        {"--ui", "tray", "--registry", home.File("r.reg"), "--board",
         std::string(KELVORA_TEST_DIR) + "/boards/info/nt_without_driver.json"},
        DesktopEnv(x.Display(), home), work.path());
    std::string box;
    if (!Eventually([&] {
            box = X(x.Display(), "xdotool search --onlyvisible --name '^Kelvora$'");
            return !box.empty();
        })) {
        const int code = program.WaitForExit(1);  // collects what it said
        FAIL() << "no box on " << x.Display() << "; exit code " << code << "; " << program.err;
    }
    // A box just mapped may not take keys yet on a loaded machine: Enter is pressed
    // again until the box has gone and the program has ended.
    const std::string press = "xdotool key --window " + box.substr(0, box.find('\n')) + " Return";
    int code = -2;
    for (int tries = 0; tries < 15 && code == -2; ++tries) {
        X(x.Display(), press);
        code = program.WaitForExit(1);
    }
    EXPECT_EQ(code, 1) << program.err;
}

// Says, as a window manager would, which window is active: the root window itself,
// as large as the screen (a full-screen window in front), or none.
void SetActiveWindow(const std::string& display, bool fullScreen) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (fullScreen) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1,
                            &root);
    } else {
        xcb_delete_property(c, root, atom->atom);
    }
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // done
    xcb_disconnect(c);
}

// While a full-screen window is in front the icon on screen stays as it was, though
// the tick redraws it; once that window is gone the icon moves on again.
TEST(X11Tray, AFullScreenWindowInFrontHoldsTheIcon) {
    REQUIRE_X11_TOOLS();
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    const std::unique_ptr<Child> trayer = StartTrayer(x.Display());
    ASSERT_NE(trayer, nullptr) << "the notification area did not start on " << x.Display();
    test::TempDir home, work;
    // The demo's icon turns through three temperatures, one every 2 seconds.
    test::RunningKelvora program({"--ui", "tray", "--trace", "--registry", home.File("r.reg")},
                                 DesktopEnv(x.Display(), home), work.path());
    Geometry icon;
    ASSERT_TRUE(Eventually([&] { return TrayIconWindow(x.Display(), icon); })) << program.err;
    ASSERT_TRUE(program.WaitFor("icon redraw", 1, 10));
    SetActiveWindow(x.Display(), true);
    // A redraw of the tick that was under way when the window came to the front may
    // still reach the screen, and its pixels are painted a moment later: the picture
    // held is the one after the next redraw, once painted.
    const int before = test::RunningKelvora::Count(program.out, "icon redraw");
    ASSERT_TRUE(program.WaitFor("icon redraw", before + 1, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Picture held = Grab(x.Display(), icon.window);
    const int redraws = test::RunningKelvora::Count(program.out, "icon redraw");
    ASSERT_TRUE(program.WaitFor("icon redraw", redraws + 2, 10)) << "the icon turned twice";
    EXPECT_TRUE(Grab(x.Display(), icon.window).rgb == held.rgb) << "the icon changed";
    SetActiveWindow(x.Display(), false);
    EXPECT_TRUE(Eventually([&] { return Grab(x.Display(), icon.window).rgb != held.rgb; }))
        << "the icon did not move on once nothing was in front";
}

}  // namespace
}  // namespace kelvora
