#pragma once
#include <span>

#include "monitor/monitor_host.h"

namespace kelvora {

// The tray menu's commands to the hidden window (with kCommandOpen, which the
// warning action posts too).
inline constexpr int kTrayMenuId = 115;
inline constexpr int kCommandProperties = 40022;
inline constexpr int kCommandViewEvent = 40024;
inline constexpr int kCommandViewHistory = 40025;
inline constexpr int kCommandClearEvent = 40026;
inline constexpr int kCommandClearHistory = 40027;
inline constexpr int kCommandViewGraph = 40028;
inline constexpr int kCommandExit = 40019;

// One item of a menu: a command, a separator or a sub-menu.
struct MenuItem {
    enum class Kind { Command, Separator, SubMenu };
    Kind kind = Kind::Command;
    const char* text = "";            // with its & mnemonic
    int command = 0;                  // commands only
    std::span<const MenuItem> items;  // sub-menus only
};

// A menu resource: its pop-up's title (not shown when the pop-up is) and items.
struct Menu {
    int id = 0;
    const char* title = "";
    std::span<const MenuItem> items;
};

// A pop-up as it is shown: the menu, its default item, drawn bold, and the command
// shown greyed, which cannot be chosen (0: none).
struct MenuPopup {
    const Menu* menu = nullptr;
    int defaultCommand = 0;
    int greyedCommand = 0;
};

// Menu 115: "&Open", "&Properties...", the "&Logs" sub-menu with the three views
// (event log, history log, the history's graph) and the two clear commands, and
// "E&xit".
const Menu& TrayMenu();

// The tray menu as the right click shows it, with "&Open" as its default item and
// "View &Graph" greyed when no history log is open (there is nothing to draw, nor a
// record to wait for).
MenuPopup TrayMenuPopup(bool historyLogOpen = true);

// Whether the pop-up shows this command greyed.
bool MenuCommandGreyed(const MenuPopup& popup, int command);

// The item with this command anywhere in the menu, or null.
const MenuItem* FindMenuCommand(const Menu& menu, int command);

}  // namespace kelvora
