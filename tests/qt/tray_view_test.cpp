// The tray icon on the desktop: the pixel array drawn pixel for pixel in its palette
// colours, enlarged only by whole factors without smoothing, the record's picture
// and tooltip as handed over, and the clicks and the menu reaching the hidden window.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <string>
#include <vector>

#include "qt_rig.h"
#include "text/text_utf8.h"
#include "ui/icon_digits.h"
#include "ui/icons.h"
#include "ui/qt/icon_images.h"
#include "ui/qt/qt_text.h"
#include "ui/tray_icon.h"
#include "ui/tray_menu.h"

namespace kelvora {
namespace {

// Four colours no drawing uses, and a pattern of the four indices.
constexpr PaletteEntry kColours[] = {{1, 2, 3}, {40, 50, 60}, {70, 80, 90}, {200, 201, 202}};
constexpr uint8_t kIndices[] = {kIconBackground, kIconFrame, kIconSegmentOff, kIconSegmentOn};

TrayIconImage Pattern() {
    TrayIconImage image;
    for (int i = 0; i < 4; ++i)
        image.palette[kIndices[i]] = kColours[i];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            SetIconPixelIndex(image, x, y, kIndices[(x + 3 * y) % 4]);
    }
    return image;
}

QRgb Rgb(const PaletteEntry& c) {
    return qRgb(c.red, c.green, c.blue);
}

TEST(TrayIconPicture, EveryPixelIsExactlyItsPaletteColourAndOpaque) {
    QImage canvas = TrayIconCanvas();
    PaintTrayIcon(Pattern(), canvas);
    ASSERT_EQ(canvas.size(), QSize(16, 16));
    EXPECT_FALSE(canvas.hasAlphaChannel());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(canvas.pixel(x, y), Rgb(kColours[(x + 3 * y) % 4])) << x << "," << y;
    }
}

TEST(TrayIconPicture, EnlargingMakesEachPixelASquareOfItsOwnColour) {
    QImage canvas = TrayIconCanvas();
    PaintTrayIcon(Pattern(), canvas);
    for (const int factor : {1, 2, 3, 8}) {
        const QImage large = EnlargedImage(canvas, factor);
        ASSERT_EQ(large.size(), QSize(16 * factor, 16 * factor));
        for (int y = 0; y < large.height(); ++y) {
            for (int x = 0; x < large.width(); ++x) {
                ASSERT_EQ(large.pixel(x, y), canvas.pixel(x / factor, y / factor))
                    << "factor " << factor << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(EnlargedImage(canvas, 0).size(), QSize(16, 16)) << "no factor below one";
}

TEST(TrayIconPicture, TheSlotTakesTheLargestWholeFactorThatFits) {
    const struct {
        int slot, side, factor;
    } cases[] = {{16, 16, 1}, {22, 16, 1}, {31, 16, 1}, {32, 16, 2}, {47, 16, 2},
                 {48, 16, 3}, {0, 16, 1},  {-5, 16, 1}, {64, 32, 2}, {63, 32, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(WholeFactor(c.slot, c.side), c.factor) << c.slot << " for " << c.side;
}

TEST(TrayIconPicture, LampsKeepTheirTransparency) {
    const QImage lamp = RgbaIconImage(*LampIcon(kLampGreen));
    ASSERT_EQ(lamp.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(lamp.pixel(0, 0)), 0);
    EXPECT_EQ(lamp.pixel(7, 2), qRgba(0, 128, 0, 255));  // outline
    EXPECT_EQ(lamp.pixel(7, 6), qRgba(0, 255, 0, 255));  // fill
    EXPECT_EQ(qAlpha(lamp.pixel(7, 12)), 0);             // below the disc
}

// Start-up hands the program icon with the tooltip "Kelvora"; the first tick hands
// the digits and the first cycle's tooltip, pixel for pixel as the model drew them.
TEST(TrayView, HoldsWhatTheRecordsHandedOver) {
    test::QtRig rig;
    rig.Start();
    TrayView& tray = rig.frontEnd.Tray();
    EXPECT_TRUE(tray.Shown());
    EXPECT_EQ(tray.ToolTip(), "Kelvora");
    EXPECT_EQ(tray.Picture(), RgbaIconImage(*ProgramIcon(16)));
    rig.RunTo(200);
    const TrayIconImage& model = rig.window.Tray().image;
    ASSERT_EQ(tray.Picture().size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(tray.Picture().pixel(x, y), Rgb(IconPixelColour(model, x, y)))
                << x << "," << y;
    }
    EXPECT_EQ(tray.ToolTip().toStdString(), Cp1252ToUtf8(rig.window.Tray().toolTip));
    EXPECT_NE(tray.ToolTip(), "Kelvora");
    // Gone from the notification area, it refuses changes until added again.
    tray.Remove();
    TrayRecord record;
    record.image = &model;
    record.toolTip = "x";
    EXPECT_FALSE(tray.Modify(record));
    EXPECT_TRUE(tray.Add(record));
    EXPECT_TRUE(tray.Modify(record));
    EXPECT_EQ(tray.ToolTip(), "x");
}

// The tooltip Qt's XEmbed icon shows through QToolTip: taken as markup (so that
// nothing in the names is), it shows the text itself on one line, however narrow.
TEST(TrayView, TheTooltipMarkupShowsTheTextItselfOnOneLine) {
    for (const char* text : {"<b>BIG</b>:45.0\u00b0C", "&lt;b&gt;", "A&B; C<D", "<!doctype html>x",
                             "<?xml version='1.0'?><i>i</i>", "two  spaces,  kept",
                             "MB:36.0\u00b0C, CPU:45.0\u00b0C; CPU:4500"}) {
        const QString plain = QString::fromUtf8(text);
        const QString markup = PlainTextMarkup(plain);
        EXPECT_TRUE(Qt::mightBeRichText(markup)) << text;
        QTextDocument document;
        document.setHtml(markup);
        document.setTextWidth(10);
        ASSERT_GT(document.size().width(), 10) << text;  // laid out, wider than the width
        EXPECT_EQ(document.toPlainText(), plain) << text;
        EXPECT_EQ(document.blockCount(), 1) << text;
        EXPECT_EQ(document.firstBlock().layout()->lineCount(), 1) << text;
    }
}

TEST(TrayView, TheLeftClickTogglesTheMainWindow) {
    test::QtRig rig;
    rig.Start();
    rig.LeftClickTray();
    EXPECT_NE(rig.Window(), nullptr);
    rig.LeftClickTray();
    EXPECT_EQ(rig.Window(), nullptr);
    EXPECT_EQ(rig.trace.Count("tray click closes main window"), 1);
}

// The menu's texts, separators and sub-menu as the model has them, in order.
void ExpectMenuAsModel(QMenu& menu, std::span<const MenuItem> items) {
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(static_cast<size_t>(actions.size()), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        QAction* a = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(a->isSeparator(), items[i].kind == MenuItem::Kind::Separator) << i;
        if (items[i].kind != MenuItem::Kind::Separator) {
            EXPECT_EQ(a->text(), ProgramText(items[i].text)) << i;
        }
        if (items[i].kind == MenuItem::Kind::SubMenu) {
            ASSERT_NE(a->menu(), nullptr) << i;
            ExpectMenuAsModel(*a->menu(), items[i].items);
        }
    }
}

TEST(TrayMenuView, TheRightClickShowsTheMenuWithOpenAsItsDefault) {
    test::QtRig rig;
    rig.Start();
    rig.frontEnd.Tray().Click(QSystemTrayIcon::Context);
    QMenu* menu = rig.frontEnd.Menu().Shown();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ExpectMenuAsModel(*menu, TrayMenu().items);
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->text(), "&Open");
    // Closed without a choice: nothing is posted.
    rig.frontEnd.Menu().Dismiss();
    test::QtRig::Settle();
    EXPECT_EQ(rig.frontEnd.Menu().Shown(), nullptr);
    EXPECT_EQ(rig.Window(), nullptr);
}

TEST(TrayMenuView, AChosenItemIsPostedToTheHiddenWindow) {
    test::QtRig rig;
    rig.Start();
    std::string why;
    rig.frontEnd.Tray().Click(QSystemTrayIcon::Context);
    ASSERT_TRUE(rig.frontEnd.Menu().Choose(kCommandOpen, why)) << why;
    test::QtRig::Settle();
    EXPECT_NE(rig.Window(), nullptr);
    // An item of the sub-menu.
    rig.frontEnd.Tray().Click(QSystemTrayIcon::Context);
    ASSERT_TRUE(rig.frontEnd.Menu().Choose(kCommandViewHistory, why)) << why;
    test::QtRig::Settle();
    EXPECT_EQ(rig.m.launcher.views, std::vector<std::string>{"KelvoraHistoryLog.txt"});
    // No such item: refused, and the menu closed.
    rig.frontEnd.Tray().Click(QSystemTrayIcon::Context);
    EXPECT_FALSE(rig.frontEnd.Menu().Choose(12345, why));
    EXPECT_NE(why.find("no item 12345"), std::string::npos) << why;
    test::QtRig::Settle();
    EXPECT_EQ(rig.frontEnd.Menu().Shown(), nullptr);
    // Exit ends the program: timers stopped, the icon gone.
    rig.frontEnd.Tray().Click(QSystemTrayIcon::Context);
    ASSERT_TRUE(rig.frontEnd.Menu().Choose(kCommandExit, why)) << why;
    test::QtRig::Settle();
    EXPECT_TRUE(rig.loop.Quitting());
    EXPECT_FALSE(rig.frontEnd.Tray().Shown());
}

}  // namespace
}  // namespace kelvora
