// The desktop front end owns its windows: one closed while its handler runs goes
// once the Qt loop gets to it, and never outlives the front end, whose handlers it
// holds.
#include <gtest/gtest.h>

#include <QPointer>
#include <optional>

#include "qt_rig.h"
#include "ui/qt/sheet_window.h"

namespace kelvora {
namespace {

TEST(QtFrontEnd, AClosedWindowGoesOnceTheQtLoopGetsToIt) {
    test::QtRig rig;
    rig.Start();
    rig.LeftClickTray();
    QPointer<QWidget> window = rig.Window();
    ASSERT_FALSE(window.isNull());
    rig.frontEnd.MainWindowCommand(kCommandCancel);
    EXPECT_EQ(rig.Window(), nullptr);
    EXPECT_FALSE(window.isNull()) << "its handler may still be running";
    EXPECT_FALSE(window->isVisible());
    test::QtRig::Settle();
    EXPECT_TRUE(window.isNull());
}

// A front end destroyed before the Qt loop deleted its closed main window takes it
// along (it was left holding the freed front end's handlers before), and so the
// open sheet's window.
TEST(QtFrontEnd, ItsWindowsGoWithIt) {
    test::QtRig rig;
    rig.Start();
    std::optional<QtFrontEnd> frontEnd(std::in_place, rig.s, TrayView::Presence::Offscreen);
    frontEnd->OpenMainWindow();
    QPointer<QWidget> closed = frontEnd->MainWindowShown();
    ASSERT_FALSE(closed.isNull());
    frontEnd->MainWindowCommand(kCommandCancel);
    ASSERT_FALSE(closed.isNull());
    frontEnd->ShowPropertySheet(rig.window.Sheet());
    QPointer<QWidget> sheet = frontEnd->SheetShown();
    ASSERT_FALSE(sheet.isNull());
    frontEnd.reset();
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(sheet.isNull());
}

}  // namespace
}  // namespace kelvora
