// A German user's desktop (LANG=de_DE.UTF-8): the desktop front end's Qt takes the
// whole locale from the environment, yet a run through kelvora-qt writes its logs,
// and shows its values, with decimal points, as the console run does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/comma_locale.h"
#include "support/run_kelvora.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

using Json = nlohmann::json;

// A run of the program in a working directory of its own, with its own copy of the
// registry file, under the comma locale.
struct LocaleRun {
    test::TempDir home, work;
    test::ProgramRun Run(const test::CommaLocale& locale, std::vector<std::string> args) {
        const std::string registry = home.File("r.reg");
        test::WriteText(
            registry,
            test::ReadText(KELVORA_TEST_DIR "/fixtures/registry/logs_every_cycle_warning.reg"));
        args.insert(args.end(), {"--registry", registry, "--simulate", "12"});
        std::vector<std::string> env = locale.Environment();
        env.insert(env.end(), {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
                               "XDG_RUNTIME_DIR=" + home.path(), "DISPLAY="});
        return test::RunKelvora(args, env, work.path());
    }
    std::string Log(const char* name) const { return test::ReadText(work.File(name)); }
};

TEST(RenderLocale, AGermanDesktopsRunWritesTheLogsWithPointsAsTheConsoleRun) {
    const test::CommaLocale locale;
    REQUIRE_COMMA_LOCALE(locale);
    LocaleRun render, console;
    const test::ProgramRun drawn = render.Run(locale, {"--render", render.work.File("pictures")});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const test::ProgramRun plain = console.Run(locale, {"--ui", "none"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;

    const std::string history = render.Log("KelvoraHistoryLog.txt");
    const std::string events = render.Log("KelvoraEventLog.txt");
    // Records at 0, 5 and 10 s, and the CPU's warning entries.
    EXPECT_NE(history.find("  47.5 "), std::string::npos) << history;
    EXPECT_NE(events.find("  Temp2 :  47.5"), std::string::npos) << events;
    const std::regex comma("[0-9],[0-9]");
    EXPECT_FALSE(std::regex_search(history, comma)) << history;
    EXPECT_FALSE(std::regex_search(events, comma)) << events;
    EXPECT_EQ(history, console.Log("KelvoraHistoryLog.txt"));
    EXPECT_EQ(events, console.Log("KelvoraEventLog.txt"));

    // The values the main window and the tooltip show are written the same way.
    const Json window = Json::parse(test::ReadText(render.work.File("pictures/main-window.json")));
    int numbers = 0;
    for (const Json& control : window["controls"]) {
        const std::string text = control["text"];
        if (control["kind"] == "text" && std::regex_search(text, std::regex("[0-9][.,][0-9]"))) {
            ++numbers;
            EXPECT_FALSE(std::regex_search(text, comma)) << text;
        }
    }
    EXPECT_GE(numbers, 13) << "nine voltages and four temperatures";
    const std::string tooltip = test::ReadText(render.work.File("pictures/tooltip.txt"));
    EXPECT_NE(tooltip.find("CPU:47.5"), std::string::npos) << tooltip;
}

}  // namespace
}  // namespace kelvora
