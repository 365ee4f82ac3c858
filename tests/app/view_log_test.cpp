// View Event and View History with a viewer that cannot be started: a warning box
// names the log, the viewer and the reason, instead of the command doing nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spawn.h>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "logs/log_files.h"
#include "platform/linux/log_viewer.h"
#include "platform/linux/spawn_launcher.h"
#include "platform/notifier.h"
#include "support/monitor_rig.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_names.h"
#include "support/work_dir.h"

extern char** environ;

namespace kelvora {
namespace {

using linux_platform::ProgramLookupError;
using linux_platform::SpawnLauncher;
using linux_platform::ViewerCheckingLauncher;

// Every box with its caption, icon and buttons; each is answered OK.
class BoxRecorder : public Notifier {
  public:
    struct Box {
        std::string text, caption;
        MessageIcon icon;
        MessageButtons buttons;
    };
    bool MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons) override {
        boxes.push_back({text, caption, icon, buttons});
        return true;
    }
    std::vector<Box> boxes;
};

struct ViewerCase {
    const char* name;
    const char* viewer;  // $KELVORA_VIEWER
    const char* reason;  // null: it starts, and no box is shown
};

void PrintTo(const ViewerCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr ViewerCase kViewerCases[] = {
    {"MissingPath", "/nonexistent/kelvora-viewer", "No such file or directory"},
    {"MissingName", "kelvora-no-such-viewer", "No such file or directory"},
    {"ADirectory", "/", "Permission denied"},
    {"OnThePath", "true", nullptr},
};

class ViewerFails : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(ViewerFails, AWarningBoxNamesTheLogTheViewerAndWhy) {
    const ViewerCase& c = GetParam();
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    BoxRecorder notifier;
    SpawnLauncher launcher("");
    rig.s.platform.notifier = &notifier;
    rig.s.platform.launcher = &launcher;
    rig.Start();
    const test::ScopedEnv viewer("KELVORA_VIEWER", c.viewer);
    for (int command : {kCommandViewEvent, kCommandViewHistory})
        rig.window.OnCommand(command);
    while (::waitpid(-1, nullptr, 0) > 0) {  // a viewer that started
    }
    if (c.reason == nullptr) {
        EXPECT_TRUE(notifier.boxes.empty()) << notifier.boxes[0].text;
        return;
    }
    ASSERT_EQ(notifier.boxes.size(), 2u);
    const char* logs[] = {kEventLogName, kHistoryLogName};
    for (size_t i = 0; i < 2; ++i) {
        const BoxRecorder::Box& box = notifier.boxes[i];
        EXPECT_EQ(box.text, std::string(logs[i]) + " cannot be shown: the viewer \"" + c.viewer +
                                "\" cannot be started: " + c.reason);
        EXPECT_EQ(box.caption, "Kelvora");
        EXPECT_EQ(box.icon, MessageIcon::Warning);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
    }
    EXPECT_EQ(rig.trace.Count("view fails: KelvoraEventLog.txt cannot be shown"), 1);
}

INSTANTIATE_TEST_SUITE_P(Viewers, ViewerFails, ::testing::ValuesIn(kViewerCases), test::CaseName());

// A run that starts nothing finds the viewer as posix_spawnp would: the error it
// answers is the one a real start meets, for each kind of name.
TEST(ViewerCheck, FindsTheViewerAsPosixSpawnpWould) {
    test::TempDir tmp;
    const std::string bin = tmp.File("bin");
    ::mkdir(bin.c_str(), 0700);
    test::WriteText(bin + "/not-executable", "#!/bin/sh\n");
    ::chmod((bin + "/not-executable").c_str(), 0600);
    test::WriteText(bin + "/runs", "#!/bin/sh\n");
    ::chmod((bin + "/runs").c_str(), 0700);
    const char* old = std::getenv("PATH");
    const test::ScopedEnv path("PATH", (bin + ":" + (old != nullptr ? old : "")).c_str());
    const std::vector<std::string> programs = {
        "true",       "/bin/true",      "kelvora-no-such-viewer", "/nonexistent/viewer",
        "/",          "not-executable", bin + "/not-executable",  "runs",
        bin + "/runs"};
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        const int spawned = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        if (spawned == 0)
            ::waitpid(pid, nullptr, 0);
        EXPECT_EQ(ProgramLookupError(program), spawned);
    }
}

// The same box on a simulated run: nothing is started, the recorder has the view.
TEST(ViewerCheck, ASimulatedRunSaysTheMissingViewerAndStartsNothing) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    BoxRecorder notifier;
    ViewerCheckingLauncher launcher(rig.m.launcher);
    rig.s.platform.notifier = &notifier;
    rig.s.platform.launcher = &launcher;
    rig.Start();
    {
        const test::ScopedEnv viewer("KELVORA_VIEWER", "/nonexistent/kelvora-viewer");
        rig.window.OnCommand(kCommandViewHistory);
    }
    {
        const test::ScopedEnv viewer("KELVORA_VIEWER", "true");
        rig.window.OnCommand(kCommandViewEvent);
    }
    EXPECT_EQ(rig.m.launcher.views,
              (std::vector<std::string>{"KelvoraHistoryLog.txt", "KelvoraEventLog.txt"}));
    ASSERT_EQ(notifier.boxes.size(), 1u);
    EXPECT_EQ(notifier.boxes[0].text,
              "KelvoraHistoryLog.txt cannot be shown: the viewer \"/nonexistent/kelvora-viewer\" "
              "cannot be started: No such file or directory");
}

// A name planted in the working directory after the log was opened: the viewer is
// handed a copy of the file the program has open, never the name, and so shows the
// log; with no log open, the name is opened as the log itself would be, and a link
// there is refused in the box, with no viewer started.
TEST(ViewerHostile, AReplacedNameNeverShowsAnotherFile) {
    const struct {
        const char* what;
        bool logOpen;
        const char* shown;  // what the viewer shows; null: a box instead
    } cases[] = {
        {"the open log", true, "Kelvora Event Log\n"},
        {"no log open", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedWorkDir dir;
        test::TempDir aside;
        test::WriteText(aside.File("protected"), "root only\n");
        const std::string viewerScript = aside.File("viewer");
        test::WriteText(viewerScript, "#!/bin/sh\ncat \"$1\" > \"$0.shown\"\n");
        ASSERT_EQ(::chmod(viewerScript.c_str(), 0700), 0);
        test::MonitorRig rig;
        BoxRecorder notifier;
        SpawnLauncher launcher("");
        rig.s.platform.notifier = &notifier;
        rig.s.platform.launcher = &launcher;
        rig.s.settings.Log[0] = 1;
        rig.Start();
        if (!c.logOpen) {
            CloseEventLog(rig.s);
        }
        // Another user swaps the name for a link to a file only root may read.
        ::rename(kEventLogName, "moved-away.txt");
        ASSERT_EQ(::symlink(aside.File("protected").c_str(), kEventLogName), 0);
        const test::ScopedEnv viewer("KELVORA_VIEWER", viewerScript.c_str());
        rig.window.OnCommand(kCommandViewEvent);
        while (::waitpid(-1, nullptr, 0) > 0) {  // the viewer that started
        }
        if (c.shown != nullptr) {
            EXPECT_TRUE(notifier.boxes.empty());
            EXPECT_EQ(test::ReadText(viewerScript + ".shown").rfind(c.shown, 0), 0u)
                << test::ReadText(viewerScript + ".shown");
            // The log read back for the copy goes on being written at its end.
            std::fputs("after the view\n", rig.s.logs.eventLog.get());
            FlushLogEntry(rig.s, rig.s.logs.eventLog.get());
            const std::string log = test::ReadText("moved-away.txt");
            EXPECT_EQ(log.rfind(c.shown, 0), 0u) << log;
            EXPECT_EQ(log.substr(log.size() - 15), "after the view\n") << log;
        } else {
            ASSERT_EQ(notifier.boxes.size(), 1u);
            EXPECT_EQ(notifier.boxes[0].text,
                      std::string(kEventLogName) + " cannot be shown: it is a symbolic link");
            EXPECT_FALSE(std::filesystem::exists(viewerScript + ".shown")) << "no viewer";
        }
    }
}

// A launcher's own answer comes first: the box shows it.
TEST(ViewerCheck, TheLaunchersFailureIsShown) {
    test::ScopedWorkDir dir;
    test::MonitorRig rig;
    BoxRecorder notifier;
    rig.s.platform.notifier = &notifier;
    rig.m.launcher.viewFailure = "the viewer \"v\" cannot be started: Out of memory";
    rig.Start();
    rig.window.OnCommand(kCommandViewEvent);
    ASSERT_EQ(notifier.boxes.size(), 1u);
    EXPECT_EQ(notifier.boxes[0].text,
              "KelvoraEventLog.txt cannot be shown: the viewer \"v\" cannot be started: "
              "Out of memory");
}

}  // namespace
}  // namespace kelvora
