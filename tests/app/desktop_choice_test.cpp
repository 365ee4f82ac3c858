// When the program shows the desktop front end: the tray by default on a desktop,
// the console without one, and the options that go with --render.
#include "app/desktop_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace kelvora {
namespace {

// The argument array borrows the strings of `args`, so it is good only for this call. The
// program's name goes first, as in a real argv. Callers pass a fresh Options for each case, so
// nothing carries over from an earlier parse.
bool Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    std::vector<const char*> argv = {"kelvora"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

struct ChoiceCase {
    std::vector<std::string> args;
    // Given to ChooseDesktop as the values of DISPLAY and WAYLAND_DISPLAY: nullptr stands for an
    // unset variable, "" for one that is set but empty.
    const char* display;
    const char* wayland;
    DesktopUse use;
};

// The display variables are passed as arguments, so the result does not depend on the desktop the
// test runs on. The rows also fix what outranks what: --once keeps the tray away although a
// display is there, while --ui tray and --render are chosen without one.
TEST(DesktopChoice, TheTrayIsTheDefaultWhereADisplayIsAndNoOtherCommandIsGiven) {
    const ChoiceCase cases[] = {
        {{}, ":0", nullptr, DesktopUse::Tray},
        {{}, nullptr, "wayland-0", DesktopUse::Tray},
        {{}, nullptr, nullptr, DesktopUse::None},
        {{}, "", "", DesktopUse::None},  // set but empty: no display
        {{"--board", "alarm-demo", "--trace", "-nosmbus"}, ":0", nullptr, DesktopUse::Tray},
        {{"--hardware"}, ":0", nullptr, DesktopUse::Tray},
        {{"--ui", "console"}, ":0", nullptr, DesktopUse::None},
        {{"--ui", "none"}, ":0", nullptr, DesktopUse::None},
        {{"--ui", "tray"}, nullptr, nullptr, DesktopUse::Tray},
        {{"--once"}, ":0", nullptr, DesktopUse::None},
        {{"--info", "--json"}, ":0", nullptr, DesktopUse::None},
        {{"--simulate", "10"}, ":0", "wayland-0", DesktopUse::None},
        {{"--list-boards"}, ":0", nullptr, DesktopUse::None},
        {{"--help"}, ":0", nullptr, DesktopUse::None},
        {{"--version"}, ":0", nullptr, DesktopUse::None},
        {{"--hardware", "--serve"}, ":0", nullptr, DesktopUse::None},  // no front end
        {{"--serve", "--ui", "console"}, ":0", nullptr, DesktopUse::None},
        {{"--connect"}, ":0", nullptr, DesktopUse::Tray},  // the desktop user's client
        {{"--render", "out"}, nullptr, nullptr, DesktopUse::Render},
        {{"--render", "out", "--simulate", "60", "--actions", "a.json"},
         ":0",
         nullptr,
         DesktopUse::Render},
    };
    for (const ChoiceCase& c : cases) {
        Options o;
        std::string error;
        // A command line that does not parse ends the whole test, since there would be no options
        // to choose from; a wrong choice below is reported and the next row still runs.
        ASSERT_TRUE(Parse(c.args, o, error)) << error;
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        EXPECT_EQ(ChooseDesktop(o, c.display, c.wayland), c.use)
            << shown << "DISPLAY=" << (c.display ? c.display : "(unset)");
    }
}

// The refusal comes from parsing itself, before any choice of front end is made.
TEST(DesktopChoice, CombinationsTheDesktopCannotCarryOutAreRefused) {
    const struct {
        std::vector<std::string> args;
        // Only a part of the expected error, so the text around it may change.
        const char* message;
    } cases[] = {
        {{"--ui", "tray", "--simulate", "5"}, "--ui tray runs on the real clock"},
        {{"--actions", "a.json"}, "--actions goes with --render"},
        {{"--render", "out", "--once"}, "--render cannot be combined"},
        {{"--render", "out", "--info"}, "--render cannot be combined"},
        {{"--render", "out", "--list-boards"}, "--render cannot be combined"},
        {{"--render", "out", "--hardware"}, "--render pictures a simulated board"},
        {{"--render", "out", "--ui", "console"}, "--ui does not go with it"},
        {{"--render="}, "--render needs a directory"},
        {{"--render", "out", "--actions="}, "--actions needs a file name"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The accepted counterpart: --render and --actions together parse, and each value lands in its
    // own option.
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--render", "pictures", "--actions", "steps.json"}, o, error)) << error;
    EXPECT_EQ(o.renderDir, "pictures");
    EXPECT_EQ(o.actionsFile, "steps.json");
}

}  // namespace
}  // namespace kelvora
