// The property sheet's window while its pages have no views: it opens from the menu
// and the main window's button, comes to the front when opened again, and its Cancel
// closes the sheet, which the message loop then destroys and puts in force.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "qt_rig.h"
#include "ui/qt/sheet_window.h"

namespace kelvora {
namespace {

std::vector<SheetWindow*> SheetWindows() {
    std::vector<SheetWindow*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* sheet = dynamic_cast<SheetWindow*>(w); sheet != nullptr && sheet->isVisible())
            windows.push_back(sheet);
    }
    return windows;
}

TEST(SheetWindow, OpensOnceAndCancelClosesTheSheetWithoutStoringAnything) {
    test::QtRig rig;
    rig.Start();
    rig.link.PostCommand(kCommandProperties);
    test::QtRig::Settle();
    ASSERT_EQ(SheetWindows().size(), 1u);
    EXPECT_EQ(SheetWindows().front()->windowTitle(), "Kelvora Properties");
    EXPECT_TRUE(rig.window.PropertySheetOpen());
    rig.link.PostCommand(kCommandProperties);  // the open one comes to the front
    test::QtRig::Settle();
    EXPECT_EQ(SheetWindows().size(), 1u);
    rig.registry.writes = 0;
    QPushButton* cancel =
        SheetWindows().front()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    test::QtRig::Settle();
    EXPECT_FALSE(rig.window.PropertySheetOpen());
    EXPECT_EQ(rig.trace.Count("property sheet closed"), 1);
    EXPECT_EQ(rig.trace.Count("cycle evaluation"), 1) << "the limits in force, evaluated again";
    EXPECT_TRUE(SheetWindows().empty());
    EXPECT_EQ(rig.registry.writes, 0);
}

}  // namespace
}  // namespace kelvora
