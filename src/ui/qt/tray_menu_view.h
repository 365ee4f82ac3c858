#pragma once
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <string>

#include "ui/tray_menu.h"

class QAction;

namespace kelvora {

// The tray menu on the desktop: built from the menu resource each time it is shown,
// with its default item bold, its bottom-right corner at the cursor, and destroyed
// when it closes. The command chosen goes to the handler; closing it any other way
// chooses nothing.
class TrayMenuView {
  public:
    using ChoiceHandler = std::function<void(int command)>;

    explicit TrayMenuView(ChoiceHandler chosen) : chosen_(std::move(chosen)) {}
    ~TrayMenuView();
    TrayMenuView(const TrayMenuView&) = delete;
    TrayMenuView& operator=(const TrayMenuView&) = delete;

    void Popup(const MenuPopup& popup, QPoint cursor);
    // The menu while it is open, else null.
    QMenu* Shown() const { return menu_.data(); }

    // Chooses the item with `command` from the open menu as the keyboard does:
    // through the sub-menu that holds it, then Enter. False, with the reason, when no
    // menu is open, it has no such item or the item is greyed (the menu is then
    // closed).
    bool Choose(int command, std::string& why);
    // Closes the open menu without a choice, as Escape does.
    void Dismiss();

  private:
    void Fill(QMenu& menu, std::span<const MenuItem> items, const MenuPopup& popup);

    ChoiceHandler chosen_;
    QPointer<QMenu> menu_;
    // The context of the menus' connections to the view (a closed menu may outlive
    // it until the Qt loop deletes it): the last member, it ends them first.
    QObject connections_;
};

}  // namespace kelvora
