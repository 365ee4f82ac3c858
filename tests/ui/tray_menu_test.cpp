/*
 * Pins the tray menu's content and the lookups made on it. The nested items are flattened into
 * text lines by Describe, so one comparison covers order, captions, command ids and separators
 * together. The other tests take a popup from TrayMenuPopup and ask FindMenuCommand and
 * MenuCommandGreyed about single commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/tray_menu.h"

namespace kelvora {
namespace {

// The menu as a list of lines: "text=command", "-" for a separator, and the items of
// a sub-menu indented under it.
void Describe(std::span<const MenuItem> items, const std::string& indent,
              std::vector<std::string>& out) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                out.push_back(indent + "-");
                break;
            case MenuItem::Kind::Command:
                out.push_back(indent + item.text + "=" + std::to_string(item.command));
                break;
            case MenuItem::Kind::SubMenu:
                out.push_back(indent + item.text + ">");
                // The recursion adds two spaces per level, so an item that moved into or out of
                // the sub-menu changes its line and fails the comparison.
                Describe(item.items, indent + "  ", out);
                break;
        }
    }
}

// Captions are compared with their ampersands, which mark the keyboard letter in a Windows menu,
// so moving a letter fails here too.
TEST(TrayMenu, ItemsIdsSeparatorsAndTheLogsSubMenu) {
    const Menu& menu = TrayMenu();
    EXPECT_EQ(menu.id, 115);
    EXPECT_STREQ(menu.title, "Kelvora");
    std::vector<std::string> lines;
    Describe(menu.items, "", lines);
    const std::vector<std::string> expected = {
        "&Open=40021",
        "&Properties...=40022",
        "-",
        "&Logs>",
        "  View &Event=40024",
        "  View &History=40025",
        "  View &Graph=40028",
        "  -",
        "  Clear E&vent...=40026",
        "  Clear H&istory...=40027",
        "-",
        "E&xit=40019",
    };
    EXPECT_EQ(lines, expected);
}

TEST(TrayMenu, TheRightClickShowsItWithOpenAsTheDefaultItem) {
    const MenuPopup popup = TrayMenuPopup();
    // Compares addresses, not content: the popup has to refer to the very menu that TrayMenu
    // returns.
    ASSERT_EQ(popup.menu, &TrayMenu());
    const MenuItem* item = FindMenuCommand(*popup.menu, popup.defaultCommand);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->text, "&Open");
}

TEST(TrayMenu, CommandsAreFoundInTheSubMenuToo) {
    const Menu& menu = TrayMenu();
    const std::pair<int, const char*> commands[] = {{40019, "E&xit"},
                                                    {40026, "Clear E&vent..."},
                                                    {40025, "View &History"},
                                                    {40028, "View &Graph"}};
    for (const auto& [command, text] : commands) {
        const MenuItem* item = FindMenuCommand(menu, command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_STREQ(item->text, text);
    }
    // 40020 and 40023 fall in gaps between the ids in use, and 0 must not match a separator or the
    // sub-menu's own line.
    for (const int unknown : {0, 40020, 40023, 1})
        EXPECT_EQ(FindMenuCommand(menu, unknown), nullptr) << unknown;
}

// The flag passed to TrayMenuPopup says whether there is a history log. The other seven commands
// are checked with both values, so greying one of them by accident fails.
TEST(TrayMenu, TheGraphIsGreyedWithoutAHistoryLogAndNothingElseEver) {
    const MenuPopup with = TrayMenuPopup(true);
    const MenuPopup without = TrayMenuPopup(false);
    EXPECT_FALSE(MenuCommandGreyed(with, kCommandViewGraph));
    EXPECT_TRUE(MenuCommandGreyed(without, kCommandViewGraph));
    for (const int command : {40021, 40022, 40024, 40025, 40026, 40027, 40019}) {
        EXPECT_FALSE(MenuCommandGreyed(with, command)) << command;
        EXPECT_FALSE(MenuCommandGreyed(without, command)) << command;
    }
}

}  // namespace
}  // namespace kelvora
