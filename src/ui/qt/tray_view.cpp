#include "ui/qt/tray_view.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <cstring>
#include <vector>

#include "ui/icons.h"
#include "ui/qt/icon_images.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/tray_icon_engine.h"
#include "ui/tray_icon_image.h"

namespace kelvora {

namespace {

// The size of the larger program icon, drawn where the place holds it.
constexpr int kLargeProgramIcon = 32;

// Qt's own XEmbed icon: the widget it embeds in the notification area. Without one
// Qt speaks StatusNotifierItem to the desktop's host over D-Bus.
QWidget* XEmbedIconWidget() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("QSystemTrayIconSys"))
            return w;
    }
    return nullptr;
}

}  // namespace

QString PlainTextMarkup(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

TrayView::TrayView(Presence presence)
    : presence_(presence),
      canvas_(TrayIconCanvas()),
      programPicture_(RgbaIconImage(*ProgramIcon(kTrayIconSize))),
      largeProgramPicture_(RgbaIconImage(*ProgramIcon(kLargeProgramIcon))) {}

TrayView::~TrayView() = default;

bool TrayView::HostPresent() const {
    return presence_ == Presence::Offscreen || QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayView::Take(const TrayRecord& record) {
    programIcon_ = record.image == nullptr;
    if (!programIcon_)
        PaintTrayIcon(*record.image, canvas_);
    const char* tip = record.toolTip != nullptr ? record.toolTip : "";
    if (!ShowsProgramText(toolTip_, tip))
        toolTip_ = ProgramText(tip);
}

// Hands the picture to the notification area, to be drawn at the largest whole
// enlargement its place holds in device pixels (TrayIconEngine), so that no pixel is
// ever blended with another, and the tooltip as plain text.
void TrayView::HandOver() {
    if (icon_ == nullptr)
        return;
    // The colour bitmap and the icon are made afresh for each drawing.
    std::vector<QImage> pictures{Picture()};
    if (programIcon_)
        pictures.push_back(largeProgramPicture_);
    icon_->setIcon(QIcon(new TrayIconEngine(std::move(pictures))));
    if (icon_->toolTip() != toolTip_) {
        icon_->setToolTip(toolTip_);
        ShowToolTipAsPlainText();
    }
}

// Qt's own XEmbed icon shows its tooltip through QToolTip, which takes a text that
// looks like markup as rich text: that icon's widget is given the markup that shows
// the text as it is. A StatusNotifierItem host is sent the text itself (a tooltip's
// title is plain text there).
void TrayView::ShowToolTipAsPlainText() {
    QWidget* widget = XEmbedIconWidget();
    const QString shown = PlainTextMarkup(toolTip_);
    if (widget != nullptr && widget->toolTip() != shown)
        widget->setToolTip(shown);
}

bool TrayView::Add(const TrayRecord& record) {
    Take(record);
    if (!HostPresent())
        return false;
    if (presence_ == Presence::Desktop) {
        if (icon_ == nullptr) {
            icon_ = std::make_unique<QSystemTrayIcon>();
            QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                             [this](QSystemTrayIcon::ActivationReason r) { Click(r); });
        }
        HandOver();
        // Shown afresh: a notification area that came back embeds the icon again.
        icon_->hide();
        icon_->show();
        xembed_ = XEmbedIconWidget() != nullptr;
        ShowToolTipAsPlainText();
    }
    Remember(record);
    shown_ = true;
    return true;
}

bool TrayView::Modify(const TrayRecord& record) {
    if (!shown_)
        return false;
    // An XEmbed notification area may go away with the icon. A StatusNotifierItem
    // stays registered, and Qt registers it again with a host that restarts; asking
    // for the host would cost a bus connection and two calls at every drawing.
    if (xembed_ && !HostPresent()) {
        shown_ = false;
        return false;
    }
    if (SameAsHanded(record))
        return true;  // the notification area shows it already: nothing to repaint
    Take(record);
    HandOver();
    Remember(record);
    return true;
}

bool TrayView::SameAsHanded(const TrayRecord& record) const {
    const char* tip = record.toolTip != nullptr ? record.toolTip : "";
    return record.image != nullptr && handedDigits_ && record.image->pixels == handed_.pixels &&
           record.image->palette == handed_.palette &&
           std::strncmp(tip, handedTip_.data(), handedTip_.size()) == 0;
}

void TrayView::Remember(const TrayRecord& record) {
    handedDigits_ = record.image != nullptr;
    if (handedDigits_)
        handed_ = *record.image;
    const char* tip = record.toolTip != nullptr ? record.toolTip : "";
    std::strncpy(handedTip_.data(), tip, handedTip_.size() - 1);
    handedTip_.back() = '\0';
}

void TrayView::Remove() {
    if (icon_ != nullptr)
        icon_->hide();
    shown_ = false;
}

void TrayView::Click(QSystemTrayIcon::ActivationReason reason) {
    if (clicked_)
        clicked_(reason);
}

}  // namespace kelvora
