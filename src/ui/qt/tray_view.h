#pragma once
#include <QImage>
#include <QString>
#include <QSystemTrayIcon>
#include <array>
#include <functional>
#include <memory>

#include "ui/tray_shell.h"

namespace kelvora {

// Markup that Qt's rich text shows as `text` itself, on one line: whatever the text
// holds is never taken as markup.
QString PlainTextMarkup(const QString& text);

// The icon in the desktop's notification area, as the tray record describes it. On
// the desktop it is a QSystemTrayIcon showing the 16 x 16 picture pixel for pixel
// (enlarged by a whole factor of device pixels, never smoothed, where the place is
// twice as large or more), with its tooltip as plain text; offscreen it only keeps
// what it was handed, for the pictures of a render.
class TrayView {
  public:
    enum class Presence { Desktop, Offscreen };
    using ClickHandler = std::function<void(QSystemTrayIcon::ActivationReason)>;

    explicit TrayView(Presence presence);
    ~TrayView();
    TrayView(const TrayView&) = delete;
    TrayView& operator=(const TrayView&) = delete;

    // The shell's operations. Add is refused while the desktop has no notification
    // area; Modify is refused while the icon is not there (never added, or its
    // notification area went away), which makes the caller add it again.
    bool Add(const TrayRecord& record);
    bool Modify(const TrayRecord& record);
    void Remove();

    // Where the icon's clicks go: Trigger is the left button going down, Context
    // the right button.
    void SetClickHandler(ClickHandler handler) { clicked_ = std::move(handler); }
    // The handler the desktop's clicks reach (and scripted clicks).
    void Click(QSystemTrayIcon::ActivationReason reason);

    // What the notification area was last handed: the 16 x 16 picture (the program
    // icon, with its transparency, until the first drawing) and the tooltip.
    const QImage& Picture() const { return programIcon_ ? programPicture_ : canvas_; }
    const QString& ToolTip() const { return toolTip_; }
    // Whether the icon is in the notification area now.
    bool Shown() const { return shown_; }

  private:
    void Take(const TrayRecord& record);
    void HandOver();
    void ShowToolTipAsPlainText();
    bool HostPresent() const;
    // Whether `record` holds the picture and tooltip handed over last; a record of
    // the program icon never does.
    bool SameAsHanded(const TrayRecord& record) const;
    void Remember(const TrayRecord& record);

    Presence presence_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    ClickHandler clicked_;
    QImage canvas_;               // the digits' picture, painted in place at every drawing
    QImage programPicture_;       // the program icon at 16 x 16
    QImage largeProgramPicture_;  // and at 32 x 32
    QString toolTip_;
    bool programIcon_ = true;
    bool shown_ = false;
    bool xembed_ = false;   // Qt's XEmbed icon, not a StatusNotifierItem
    TrayIconImage handed_;  // the record handed over last, while it held digits
    std::array<char, 64> handedTip_{};
    bool handedDigits_ = false;
};

}  // namespace kelvora
