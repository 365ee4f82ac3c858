// The Tasks page's browse buttons on the desktop: the real file dialog opens modal to
// the sheet, titled as the page asks, listing every file; what it answers reaches
// the path field, and in a replay no dialog opens at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "sheet_window_rig.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace kelvora {
namespace {

constexpr int kWarningPath = 1128, kWarningBrowse = 1130, kCriticalPath = 1129,
              kCriticalBrowse = 1131;
constexpr char kOldPath[] = "/opt/old/alarm";

// What the file dialog looked like when it opened.
struct SeenDialog {
    bool opened = false;
    QString title;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QDir::Filters filter;
    QStringList nameFilters;
};

// Answers the file dialog once it waits in its own loop: chooses `file`, or cancels
// when it is empty.
void AnswerFileDialog(SeenDialog& seen, const std::string& file) {
    QTimer::singleShot(0, [&seen, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog is open";
            return;
        }
        seen = {true,
                dialog->windowTitle(),
                dialog->parentWidget(),
                dialog->windowModality(),
                dialog->fileMode(),
                dialog->filter(),
                dialog->nameFilters()};
        if (file.empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(file));
        static_cast<QDialog*>(dialog)->accept();  // as its Open button does
    });
}

struct BrowseCase {
    const char* name;
    int button;
    int field;
    const char* title;
    const char* file;  // in the test's directory; empty: the dialog is cancelled
    const char* setting;
};

void PrintTo(const BrowseCase& c, std::ostream* os) {
    *os << c.name;
}

class SheetBrowse : public ::testing::TestWithParam<BrowseCase> {};

TEST_P(SheetBrowse, TheFileDialogsAnswerReachesThePathField) {
    const BrowseCase& c = GetParam();
    test::TempDir files;
    const std::string chosen = *c.file != '\0' ? files.File(c.file) : "";
    if (!chosen.empty())
        test::WriteText(chosen, "#!/bin/sh\n");
    test::SheetRig t;
    for (const char* name : {"WarningExecPath", "CriticalExecPath"}) {
        const std::string old = kOldPath;
        t.rig.registry.values[name] = {kRegSz, std::vector<uint8_t>(old.begin(), old.end() + 1)};
    }
    t.Open();
    t.Show(test::kTasks);
    ASSERT_EQ(t.Shown(c.field), kOldPath);
    SeenDialog seen;
    AnswerFileDialog(seen, chosen);
    test::MouseClick(*t.Control(c.button));
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.parent, t.Window());
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);
    EXPECT_TRUE(seen.filter.testFlag(QDir::Hidden));
    EXPECT_TRUE(seen.filter.testFlag(QDir::System));
    EXPECT_TRUE(seen.filter.testFlag(QDir::Files));
    EXPECT_EQ(seen.nameFilters, QStringList{"All files (*)"});
    const std::string shown = chosen.empty() ? kOldPath : chosen;
    EXPECT_EQ(t.Shown(c.field).toStdString(), shown);
    t.PressOk();
    EXPECT_EQ(t.String(c.setting), shown) << "the file system's bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetBrowse,
    ::testing::Values(BrowseCase{"WarningChosen", kWarningBrowse, kWarningPath,
                                 "Executable for Warning Event", "warn.sh", "WarningExecPath"},
                      BrowseCase{"CriticalChosen", kCriticalBrowse, kCriticalPath,
                                 "Executable for Critical Event", "crit.sh", "CriticalExecPath"},
                      BrowseCase{"OutsideCodePage1252", kWarningBrowse, kWarningPath,
                                 "Executable for Warning Event", "\u03A9-\u4E2D.sh",
                                 "WarningExecPath"},
                      BrowseCase{"Cancelled", kCriticalBrowse, kCriticalPath,
                                 "Executable for Critical Event", "", "CriticalExecPath"}),
    test::CaseName());

// A replay has no one to answer a real dialog: a browse button that a key reaches
// opens none, and the path stays.
TEST(SheetBrowse, AReplayOpensNoFileDialog) {
    test::SheetRig t;
    t.rig.frontEnd.SetReplay(true);
    t.Open();
    t.Show(test::kTasks);
    const QString before = t.Shown(kWarningPath);
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogSeen = true;
            modal->close();
        }
    });
    t.Control(kWarningBrowse)->setFocus();
    test::PressKey(*t.Window(), Qt::Key_Space, Qt::NoModifier, " ");
    test::QtRig::Settle();
    EXPECT_FALSE(dialogSeen);
    EXPECT_EQ(t.Shown(kWarningPath), before);
    EXPECT_TRUE(t.rig.window.PropertySheetOpen());
}

}  // namespace
}  // namespace kelvora
