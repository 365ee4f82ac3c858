#pragma once
// What the tests of the desktop share: an X server of their own, the processes they
// start, xdotool and ImageMagick's import to find, click and grab the program's
// windows, and the program's environment on that server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/hidden_window.h"
#include "app/init_instance.h"
#include "platform/linux/owned_log_opener.h"
#include "platform/registry_store.h"
#include "sim/simulated_machine.h"
#include "sim/virtual_driver.h"
#include "support/memory_registry.h"
#include "support/sim_system.h"
#include "support/temp_dir.h"
#include "support/work_dir.h"
#include "ui/front_end.h"
#include "ui/tray_icon_image.h"

namespace kelvora::desktop_test {

inline bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// Skips the test when one of `tools` is missing outside CI; fails inside it, where
// .ci/run installs them (`packages` names the Debian packages).
#define REQUIRE_DESKTOP_TOOLS(packages, ...)                                                      \
    do {                                                                                          \
        for (const char* tool : {__VA_ARGS__}) {                                                  \
            if (::kelvora::desktop_test::OnPath(tool))                                            \
                continue;                                                                         \
            if (::kelvora::desktop_test::InCi())                                                  \
                FAIL() << tool << " is missing (CI installs " << packages << " through .ci/run)"; \
            GTEST_SKIP() << tool << " is not installed (apt-get install " << packages << ")";     \
        }                                                                                         \
    } while (false)

#define REQUIRE_X11_TOOLS() \
    REQUIRE_DESKTOP_TOOLS("xvfb trayer xdotool imagemagick", "Xvfb", "trayer", "xdotool", "import")

// A process the test started, ended by its id when the test is over.
class Child {
  public:
    // `fd3` becomes the child's descriptor 3 when it is >= 0; `env` ("NAME=value")
    // is added to its environment.
    Child(const std::vector<std::string>& args, const std::string& display, int fd3 = -1,
          const std::vector<std::string>& env = {}) {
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
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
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

// The line a child writes on its descriptor 3 (up to the line feed), started with
// `args`: how Xvfb names its display and dbus-daemon its address.
inline std::string StartAndReadLine(std::unique_ptr<Child>& child,
                                    const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    child = std::make_unique<Child>(args, "", fds[1]);
    close(fds[1]);
    // Not necessarily written in one piece: read up to the line feed.
    std::string line;
    char ch = 0;
    while (line.size() < 512 && read(fds[0], &ch, 1) == 1 && ch != '\n')
        line += ch;
    close(fds[0]);
    return ch == '\n' ? line : std::string();
}

// Polls until `done` holds; the limit only keeps a fault from hanging the suite.
inline bool Eventually(const std::function<bool()>& done, int seconds = 15) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

// An X server of its own: Xvfb picks a free display and writes its number. It never
// resets: by default an X server starts afresh whenever its last client goes, and
// drops the connections that are being set up meanwhile, so a client that connects
// just as another leaves (the tools of the test come and go all the time) would find
// no display.
class XServer {
  public:
    XServer() {
        const std::string number =
            StartAndReadLine(server_, {"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0",
                                       "800x600x24", "-nolisten", "tcp"});
        if (!number.empty() && Answers(":" + number))
            display_ = ":" + number;
    }
    const std::string& Display() const { return display_; }

  private:
    // Whether a client can connect: on a loaded machine the server may name its
    // display a moment before it takes connections.
    static bool Answers(const std::string& display) {
        return Eventually(
            [&] {
                xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
                const bool connected = xcb_connection_has_error(c) == 0;
                xcb_disconnect(c);
                return connected;
            },
            10);
    }

    std::unique_ptr<Child> server_;
    std::string display_;
};

inline std::string X(const std::string& display, const std::string& command) {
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

struct Geometry {
    unsigned long window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The visible windows of the program (class "kelvora"), with their places.
inline std::vector<Geometry> ProgramWindows(const std::string& display) {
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

// The icon's window: the program's window inside the notification area at the top,
// at most `largest` pixels on a side.
inline bool TrayIconWindow(const std::string& display, Geometry& icon, int largest = 32) {
    for (const Geometry& g : ProgramWindows(display)) {
        if (g.y < largest && g.height <= largest && g.width <= 2 * largest) {
            icon = g;
            return true;
        }
    }
    return false;
}

// The main window: the program's window titled "Kelvora" alone.
inline bool MainWindowShown(const std::string& display, Geometry& window) {
    for (const Geometry& g : ProgramWindows(display)) {
        if (g.width > 100 &&
            X(display, "xdotool getwindowname " + std::to_string(g.window)) == "Kelvora\n") {
            window = g;
            return true;
        }
    }
    return false;
}

// Pixels as rows of 0xRRGGBB values (with 0xAA000000 for an image with alpha).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A window's pixels as ImageMagick's import grabs them from the server.
inline Picture Grab(const std::string& display, unsigned long window) {
    Picture picture;
    const std::string ppm =
        X(display, "import -window " + std::to_string(window) + " -depth 8 ppm:-");
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0)
        return {};
    const size_t start = static_cast<size_t>(in.tellg());
    const size_t count = static_cast<size_t>(picture.width * picture.height);
    if (ppm.size() < start + count * 3)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + start);
    for (size_t i = 0; i < count; ++i, p += 3)
        picture.pixels.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    return picture;
}

inline uint32_t Rgb(const PaletteEntry& c) {
    return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
}

// Whether the picture holds the icon at `left`, `top`, each icon pixel a square of
// `k` x `k` pixels of exactly its colour (`opaque` is or-ed into the colour).
inline bool IconAt(const Picture& p, const TrayIconImage& icon, int left, int top, int k,
                   uint32_t opaque = 0) {
    for (int y = 0; y < 16 * k; ++y) {
        for (int x = 0; x < 16 * k; ++x) {
            if (p.At(left + x, top + y) != (Rgb(IconPixelColour(icon, x / k, y / k)) | opaque))
                return false;
        }
    }
    return true;
}

// The whole enlargement at which the picture holds the icon, at any place; 0 when it
// does not.
inline int IconFactor(const Picture& p, const TrayIconImage& icon, uint32_t opaque = 0) {
    for (int k = 1; 16 * k <= p.width && 16 * k <= p.height; ++k) {
        for (int top = 0; top + 16 * k <= p.height; ++top) {
            for (int left = 0; left + 16 * k <= p.width; ++left) {
                if (IconAt(p, icon, left, top, k, opaque))
                    return k;
            }
        }
    }
    return 0;
}

// The program's environment on the test's X server, with its home, runtime and lock
// directories in `home`, and any variables more.
inline std::vector<std::string> DesktopEnv(const std::string& display, const test::TempDir& home,
                                           const std::vector<std::string>& more = {}) {
    std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + home.path(),
                                    "XDG_RUNTIME_DIR=" + home.path(),
                                    "KELVORA_LOCK_DIR=" + home.path()};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

// Whether a notification area owns the screen's tray selection (_NET_SYSTEM_TRAY_S0),
// as the program looks for it.
inline bool TrayHostPresent(const std::string& display) {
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

// Debian's XEmbed notification area, `height` pixels high at the top right, once it
// owns the tray selection and its panel is on screen (null when it did not get there).
inline std::unique_ptr<Child> StartTrayer(const std::string& display, int height = 32) {
    auto trayer = std::make_unique<Child>(
        std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--height",
                                 std::to_string(height), "--widthtype", "pixel", "--width", "200"},
        display);
    if (!Eventually([&] {
            return TrayHostPresent(display) &&
                   !X(display, "xdotool search --onlyvisible --class trayer").empty();
        }))
        return nullptr;
    return trayer;
}

// A front end that shows the icon, so that the model draws it, and nothing else.
class ShowingFrontEnd : public FrontEnd {
  public:
    bool ShowsTrayIcon() override { return true; }
};

// The registry file under which the icon shows the first temperature alone, in
// degrees Celsius.
inline constexpr char kFirstTemperatureRegistry[] =
    "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Orvantis\\Kelvora\\1.30]\n"
    "\"TempUnits\"=hex:43\n\"TempStatusIcon0\"=dword:00000001\n"
    "\"TempStatusIcon1\"=dword:00000000\n\"TempStatusIcon2\"=dword:00000000\n"
    "\"TempStatusIcon3\"=dword:00000000\n";

// The model's icon after the first tick on the demo board in degrees Celsius with
// temperature `shown` alone on the icon, its channels read from `channels` when given
// (else the board's chip).
inline TrayIconImage ModelIconAfterFirstTick(int shown, ChannelSource* channels = nullptr) {
    test::ScopedWorkDir dir;
    sim::SimulatedMachine m(test::SimSystem::Load("demo"), LocalTime{2001, 1, 1, 0, 0, 0}, false);
    test::MemoryRegistry registry;
    registry.values["TempUnits"] = {kRegBinary, {'C'}};
    for (int i = 0; i < 4; ++i)
        registry.values["TempStatusIcon" + std::to_string(i)] = {
            kRegDword, {static_cast<uint8_t>(i == shown), 0, 0, 0}};
    m.seams.registry = &registry;
    linux_platform::OwnedLogOpener logs;
    Platform p = m.platform(nullptr);
    p.channels = channels;
    System s(p);
    s.platform.logs = &logs;
    ShowingFrontEnd frontEnd;
    MessageLoop loop;
    HiddenWindow window(s, loop, frontEnd);
    sim::VirtualDriver driver(loop, window, *m.machine, m.clock, m.power, nullptr);
    InitInstance(s, window, loop, frontEnd);
    driver.RunUntil(200);
    return window.Tray().image;
}

// The model's icon after the first tick on the demo board with those settings.
inline TrayIconImage FirstTemperatureIcon() {
    return ModelIconAfterFirstTick(0);
}

}  // namespace kelvora::desktop_test
