// View Event from the tray menu on the desktop front end, with a viewer that cannot
// be started: the real message box, a warning with OK, names the log, the viewer and
// the reason; and a --render run's steps meet the same box and answer it.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/linux/spawn_launcher.h"
#include "qt_rig.h"
#include "support/run_kelvora.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kelvora {
namespace {

constexpr char kMissingViewer[] = "/nonexistent/kelvora-viewer";
constexpr char kEventBox[] =
    "KelvoraEventLog.txt cannot be shown: the viewer \"/nonexistent/kelvora-viewer\" cannot be "
    "started: No such file or directory";

// Answers the first message box OK once it waits in its own loop, and keeps what it
// showed.
class BoxAnswerer {
  public:
    BoxAnswerer() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            opened = true;
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            poll_.stop();
            box->button(QMessageBox::Ok)->click();
        });
        poll_.start(1);
    }

    bool opened = false;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

  private:
    QTimer poll_;
};

TEST(ViewLogView, AViewerThatCannotStartIsSaidInAWarningBox) {
    test::QtRig rig;
    linux_platform::SpawnLauncher launcher("");
    rig.s.platform.launcher = &launcher;
    rig.Start();
    const test::ScopedEnv viewer("KELVORA_VIEWER", kMissingViewer);
    BoxAnswerer seen;
    std::string why;
    rig.frontEnd.Tray().Click(QSystemTrayIcon::Context);
    ASSERT_TRUE(rig.frontEnd.Menu().Choose(kCommandViewEvent, why)) << why;
    for (int i = 0; i < 100 && !seen.opened; ++i)
        test::QtRig::Settle();
    ASSERT_TRUE(seen.opened) << "no message box";
    EXPECT_EQ(seen.caption, "Kelvora");
    EXPECT_EQ(seen.text.toStdString(), kEventBox);
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(rig.notifier.OpenBoxes(), 0) << "answered";
}

// --render --actions: the run draws the desktop front end, starts no viewer, and meets
// the box a missing viewer gives; a step answers it. A viewer that is there gives none.
TEST(ViewLogView, ARenderRunsStepsMeetTheBoxOfAMissingViewer) {
    struct Case {
        const char* viewer;
        const char* steps;
        int exitCode;
        const char* said;  // on stdout (the trace) or stderr
    };
    const Case cases[] = {
        {kMissingViewer, R"([{"tray": "right-click", "command": 40024}, {"answer": "ok"}])", 0,
         kEventBox},
        {kMissingViewer, R"([{"command": 40024}])", 2, "a message box is open after the last step"},
        {"true", R"([{"command": 40024}])", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        test::TempDir home, work;
        test::WriteText(home.File("steps.json"), c.steps);
        const test::ProgramRun run = test::RunKelvora(
            {"--render", work.File("pictures"), "--actions", home.File("steps.json"), "--trace"},
            {"KELVORA_LOCK_DIR=" + home.path(), "HOME=" + home.path(),
             "XDG_RUNTIME_DIR=" + home.path(),
             "DISPLAY=", std::string("KELVORA_VIEWER=") + c.viewer},
            work.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.said != nullptr) {
            EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
        } else {
            EXPECT_EQ(run.out.find("view fails"), std::string::npos) << run.out;
        }
    }
}

}  // namespace
}  // namespace kelvora
