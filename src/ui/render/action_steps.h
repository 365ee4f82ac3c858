#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// What a scripted user does on the desktop front end: clicks the tray icon (and
// chooses from its menu), posts a menu command, clicks a check box, radio button or
// button of the window in front, presses a key in the active window, answers the
// open message box; and on the property sheet: shows a page, clicks a spinner's
// arrows, types into an edit field, chooses a list entry, presses a browse button
// and answers its file dialog, presses OK or Cancel.
enum class StepKind {
    TrayLeftClick,
    TrayRightClick,
    Command,
    Click,
    Key,
    Answer,
    Page,
    Spin,
    Type,
    Select,
    Browse,
    Sheet,
};
enum class StepKey { Enter, Escape, Space, Tab, Up, Down, Left, Right };

// What a browse step's "file" says instead of a path: the dialog is cancelled.
inline constexpr const char* kBrowseCancel = "cancel";

struct ActionStep {
    StepKind kind = StepKind::Command;
    // The command (Command, and TrayRightClick when `hasId`: the item chosen from the
    // menu) or the control (Click, Spin, Type, Select, Browse).
    int id = 0;
    bool hasId = false;
    StepKey key = StepKey::Enter;
    // Answer and Sheet: OK rather than Cancel.
    bool answerOk = false;
    // Page: the page's number, 1 to 8; Spin: the clicks, up when positive, down
    // when negative; Select: the entry, from 0.
    int count = 0;
    // Type: the text (UTF-8); Browse: the file's absolute path, or empty for a
    // cancelled dialog.
    std::string value;
    // When the run's virtual clock reaches this time the step runs; without it the
    // step runs as soon as the steps before it have.
    std::optional<int64_t> atMs;
    int number = 0;    // its place in the file, from 1
    std::string text;  // as written, in compact JSON, for messages
};

// "step N {...}": how messages name a step.
std::string StepName(const ActionStep& step);

// Reads a JSON array of steps. Each step is an object naming one action ("tray",
// "command", "click", "key", "answer", "page", "spin", "type", "select", "browse",
// "sheet") with its value, optionally "at" (seconds, not before the step ahead of
// it), and what the action needs besides: for a tray right-click the "command"
// chosen from the menu (or none), "steps" for a spin, "text" for a type, "item" for
// a select, "file" for a browse. False, with one line naming the step and its
// fault, for anything else.
bool ReadActionSteps(std::string_view json, std::vector<ActionStep>& steps, std::string& error);

}  // namespace kelvora
