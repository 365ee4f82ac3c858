#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// What a scripted user does on the desktop front end: clicks the tray icon (and
// chooses from its menu), posts a menu command, clicks a check box or button of the
// open main window, presses a key in the active window, answers the open message box.
enum class StepKind { TrayLeftClick, TrayRightClick, Command, Click, Key, Answer };
enum class StepKey { Enter, Escape, Space, Tab };

struct ActionStep {
    StepKind kind = StepKind::Command;
    // The command (Command, and TrayRightClick when `hasId`: the item chosen from the
    // menu) or the control (Click).
    int id = 0;
    bool hasId = false;
    StepKey key = StepKey::Enter;
    bool answerOk = false;
    // When the run's virtual clock reaches this time the step runs; without it the
    // step runs as soon as the steps before it have.
    std::optional<int64_t> atMs;
    int number = 0;    // its place in the file, from 1
    std::string text;  // as written, in compact JSON, for messages
};

// "step N {...}": how messages name a step.
std::string StepName(const ActionStep& step);

// Reads a JSON array of steps. Each step is an object naming one action ("tray",
// "command", "click", "key", "answer") with its value, optionally "at" (seconds,
// not before the step ahead of it), and for a tray right-click the "command" chosen
// from the menu. False, with one line naming the step and its fault, for anything
// else.
bool ReadActionSteps(std::string_view json, std::vector<ActionStep>& steps, std::string& error);

}  // namespace kelvora
