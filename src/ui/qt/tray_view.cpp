#include "ui/qt/tray_view.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "ui/icons.h"
#include "ui/qt/icon_images.h"
#include "ui/qt/qt_text.h"
#include "ui/tray_icon_image.h"

namespace kelvora {

namespace {

// The size of the larger program icon, drawn where the slot holds it.
constexpr int kLargeProgramIcon = 32;

}  // namespace

TrayView::TrayView(Presence presence)
    : presence_(presence),
      canvas_(TrayIconCanvas()),
      programPicture_(RgbaIconImage(*ProgramIcon(kTrayIconSize))) {}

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

// Hands the picture to the notification area at the largest whole enlargement its
// slot holds, so that no pixel is ever blended with another.
void TrayView::HandOver() {
    if (icon_ == nullptr)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    const QRect slot = icon_->geometry();
    const int slotPixels = static_cast<int>(std::min(slot.width(), slot.height()) * ratio);
    const int factor = WholeFactor(slotPixels, kTrayIconSize);
    QImage shown;
    if (programIcon_ && slotPixels >= kLargeProgramIcon) {
        const QImage large = RgbaIconImage(*ProgramIcon(kLargeProgramIcon));
        shown = EnlargedImage(large, WholeFactor(slotPixels, kLargeProgramIcon));
    } else if (factor > 1) {
        shown = EnlargedImage(Picture(), factor);
    } else {
        shown = Picture();
    }
    // The colour bitmap and the icon are made afresh for each drawing.
    QPixmap pixmap = QPixmap::fromImage(shown);
    pixmap.setDevicePixelRatio(ratio);
    icon_->setIcon(QIcon(pixmap));
    if (icon_->toolTip() != toolTip_)
        icon_->setToolTip(toolTip_);
    handedFactor_ = shown.width() / kTrayIconSize;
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
    }
    shown_ = true;
    return true;
}

bool TrayView::Modify(const TrayRecord& record) {
    if (!shown_)
        return false;
    if (!HostPresent()) {
        shown_ = false;  // the notification area went away with the icon
        return false;
    }
    Take(record);
    HandOver();
    return true;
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
