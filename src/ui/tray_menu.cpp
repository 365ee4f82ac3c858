/*
 * Holds the tray menu as constant tables and answers questions about them. The items nest through
 * spans, the logs table inside the pop-up table, and FindIn follows that nesting; TrayMenuPopup
 * adds the default and greyed commands for one showing without altering the tables.
 */
#include "ui/tray_menu.h"

namespace kelvora {

namespace {

using Kind = MenuItem::Kind;

constexpr MenuItem kLogsItems[] = {
    {Kind::Command, "View &Event", kCommandViewEvent, {}},
    {Kind::Command, "View &History", kCommandViewHistory, {}},
    {Kind::Command, "View &Graph", kCommandViewGraph, {}},
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "Clear E&vent...", kCommandClearEvent, {}},
    {Kind::Command, "Clear H&istory...", kCommandClearHistory, {}},
};

constexpr MenuItem kPopupItems[] = {
    {Kind::Command, "&Open", kCommandOpen, {}},
    {Kind::Command, "&Properties...", kCommandProperties, {}},
    {Kind::Separator, "", 0, {}},
    {Kind::SubMenu, "&Logs", 0, kLogsItems},
    {Kind::Separator, "", 0, {}},
    {Kind::Command, "E&xit", kCommandExit, {}},
};

constexpr Menu kTrayMenu{kTrayMenuId, "Kelvora", kPopupItems};

// Searches depth first, in menu order. Testing the kind keeps command 0 from matching a separator
// or a sub-menu, which carry 0 too.
const MenuItem* FindIn(std::span<const MenuItem> items, int command) {
    for (const MenuItem& item : items) {
        if (item.kind == Kind::Command && item.command == command)
            return &item;
        if (item.kind == Kind::SubMenu) {
            if (const MenuItem* found = FindIn(item.items, command))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

const Menu& TrayMenu() {
    return kTrayMenu;
}

MenuPopup TrayMenuPopup(bool historyLogOpen) {
    return MenuPopup{&kTrayMenu, kCommandOpen, historyLogOpen ? 0 : kCommandViewGraph};
}

bool MenuCommandGreyed(const MenuPopup& popup, int command) {
    // A greyedCommand of 0 means none, so command 0 must not count as equal to it.
    return command != 0 && popup.greyedCommand == command;
}

const MenuItem* FindMenuCommand(const Menu& menu, int command) {
    return FindIn(menu.items, command);
}

}  // namespace kelvora
