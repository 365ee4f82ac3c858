#include "ui/qt/tray_menu_view.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "ui/qt/qt_text.h"

namespace kelvora {

namespace {

// Written by Fill and read by FindAction. An action without it reads as 0, so FindAction also
// rules out separators, which would otherwise match command 0.
const char kCommandProperty[] = "kelvoraCommand";

// sendEvent delivers at once instead of queueing, so the menu has handled both events when this
// returns.
void PressKey(QWidget& target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

// The action of `menu` (or of a sub-menu in it) with this command, and the action of
// `menu` that leads to it.
bool FindAction(QMenu& menu, int command, QAction*& item, QAction*& way) {
    for (QAction* a : menu.actions()) {
        if (a->menu() != nullptr) {
            QAction* inner = nullptr;
            QAction* innerWay = nullptr;
            // The results go into locals first, so item and way stay untouched when nothing is
            // found.
            if (FindAction(*a->menu(), command, inner, innerWay)) {
                item = inner;
                way = a;
                return true;
            }
        } else if (a->property(kCommandProperty).toInt() == command && !a->isSeparator()) {
            item = a;
            way = a;
            return true;
        }
    }
    return false;
}

}  // namespace

TrayMenuView::~TrayMenuView() {
    delete menu_.data();
}

void TrayMenuView::Fill(QMenu& menu, std::span<const MenuItem> items, const MenuPopup& popup) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                menu.addSeparator();
                break;
            case MenuItem::Kind::SubMenu:
                Fill(*menu.addMenu(ProgramText(item.text)), item.items, popup);
                break;
            case MenuItem::Kind::Command: {
                QAction* action = menu.addAction(ProgramText(item.text));
                const int command = item.command;
                action->setProperty(kCommandProperty, command);
                QObject::connect(action, &QAction::triggered, &connections_, [this, command] {
                    if (chosen_)
                        chosen_(command);
                });
                if (command == popup.defaultCommand)
                    menu.setDefaultAction(action);
                action->setEnabled(!MenuCommandGreyed(popup, command));
                break;
            }
        }
    }
}

void TrayMenuView::Popup(const MenuPopup& popup, QPoint cursor) {
    Dismiss();
    auto* menu = new QMenu();
    menu->setTitle(ProgramText(popup.menu->title));
    Fill(*menu, popup.menu->items, popup);
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { menu->deleteLater(); });
    menu_ = menu;
    const QSize size = menu->sizeHint();
    menu->popup(cursor - QPoint(size.width(), size.height()));
}

bool TrayMenuView::Choose(int command, std::string& why) {
    QMenu* menu = menu_.data();
    if (menu == nullptr || !menu->isVisible()) {
        why = "the tray menu is not open";
        return false;
    }
    QAction* item = nullptr;
    QAction* way = nullptr;
    if (!FindAction(*menu, command, item, way)) {
        why = "the tray menu has no item " + std::to_string(command);
        Dismiss();
        return false;
    }
    if (!item->isEnabled()) {
        why = "the tray menu's item " + std::to_string(command) + " is greyed";
        Dismiss();
        return false;
    }
    QMenu* holder = menu;
    if (way != item) {
        menu->setActiveAction(way);
        PressKey(*menu, Qt::Key_Right);  // opens the sub-menu
        holder = way->menu();
        if (!holder->isVisible()) {
            why = "the sub-menu holding item " + std::to_string(command) + " did not open";
            Dismiss();
            return false;
        }
    }
    holder->setActiveAction(item);
    PressKey(*holder, Qt::Key_Return);
    return true;
}

void TrayMenuView::Dismiss() {
    if (QMenu* menu = menu_.data(); menu != nullptr && menu->isVisible())
        menu->close();
}

}  // namespace kelvora
