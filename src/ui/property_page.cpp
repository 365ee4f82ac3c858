/*
 * Carries out the user's steps on a property page's controls and gives the page's handlers their
 * helpers for lists and edit fields. Each step first goes through Check, and a step that is
 * refused changes nothing and returns the reason. An accepted one changes the dialog model or
 * calls the page's virtual handler: spinner clicks lead to OnSpinnerChange, push buttons to
 * OnCommand.
 */
#include "ui/property_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/dialog_text.h"

namespace kelvora {

namespace {

struct StepText {
    SheetStep step;
    const char* text;
};

// A new SheetStep value needs a row here, or SheetStepText answers "unknown" for it.
constexpr StepText kStepTexts[] = {
    {SheetStep::Done, "done"},
    {SheetStep::NotOpen, "the property sheet is not open"},
    {SheetStep::NoSuchPage, "the property sheet has pages 1 to 8"},
    {SheetStep::NoSuchControl, "the page shown has no control with that id"},
    {SheetStep::WrongKind, "that control does not take this step"},
    {SheetStep::Disabled, "that control is disabled"},
    {SheetStep::NoSuchItem, "the list has no such entry"},
};

}  // namespace

const char* SheetStepText(SheetStep step) {
    for (const StepText& t : kStepTexts) {
        if (t.step == step)
            return t.text;
    }
    return "unknown";
}

void PropertyPage::Create(const System& s) {
    dialog_.Reset();
    Initialise(s);
    // Comes after Initialise because the handler works from the spinner positions set there.
    OnSpinnerChange(s);
}

// The kind is compared before the enabled state, so a disabled control of another kind gives
// WrongKind.
SheetStep PropertyPage::Check(int id, ControlKind kind) const {
    const ControlTemplate* t = dialog_.FindTemplate(id);
    if (t == nullptr)
        return SheetStep::NoSuchControl;
    if (t->kind != kind)
        return SheetStep::WrongKind;
    return dialog_.Find(id)->enabled ? SheetStep::Done : SheetStep::Disabled;
}

// The sign of clicks gives the direction and its size the number of steps; 0 skips the loop and
// still gives Done.
SheetStep PropertyPage::Spin(const System& s, int id, int clicks) {
    const SheetStep step = Check(id, ControlKind::Spinner);
    if (step != SheetStep::Done)
        return step;
    const int direction = clicks > 0 ? 1 : -1;
    std::vector<int16_t> before(dialog_.Count());
    for (int i = 0; i != clicks; i += direction) {
        // Positions of all controls are noted before each click, not just the clicked one's,
        // because the page's handler may move other spinners to keep its limits. If none has
        // changed afterwards the loop ends, so a very large click count stops once an end is
        // reached.
        for (size_t k = 0; k < before.size(); ++k)
            before[k] = dialog_.StateAt(k).spinner.position;
        dialog_.StepSpinner(id, direction);
        OnSpinnerChange(s);
        if (SpinnersAt(before))
            break;  // at an end: every further click finds the page as this one did
    }
    return SheetStep::Done;
}

bool PropertyPage::SpinnersAt(const std::vector<int16_t>& positions) const {
    for (size_t k = 0; k < positions.size(); ++k) {
        if (dialog_.StateAt(k).spinner.position != positions[k])
            return false;
    }
    return true;
}

SheetStep PropertyPage::Type(int id, std::string_view utf8) {
    const SheetStep step = Check(id, ControlKind::Edit);
    if (step != SheetStep::Done)
        return step;
    // The template goes along because the conversion depends on the kind of field. The converted
    // string is a temporary that lives until TypeText returns.
    dialog_.TypeText(id, TypedText(*dialog_.FindTemplate(id), utf8).c_str());
    return SheetStep::Done;
}

// Items count from 0. Only the model changes; no page handler is called.
SheetStep PropertyPage::Select(int id, int item) {
    const SheetStep step = Check(id, ControlKind::List);
    if (step != SheetStep::Done)
        return step;
    const size_t count = dialog_.Find(id)->list.entries.size();
    if (item < 0 || static_cast<size_t>(item) >= count)
        return SheetStep::NoSuchItem;
    dialog_.SelectListEntry(id, item);
    return SheetStep::Done;
}

SheetStep PropertyPage::Click(int id, FileDialog& files) {
    const ControlTemplate* t = dialog_.FindTemplate(id);
    if (t == nullptr)
        return SheetStep::NoSuchControl;
    // Passing the control's own kind leaves only the enabled state to check. The switch then
    // refuses kinds that take no click, so a disabled edit field gives Disabled and an enabled one
    // WrongKind.
    const SheetStep step = Check(id, t->kind);
    if (step != SheetStep::Done)
        return step;
    switch (t->kind) {
        case ControlKind::Check:
            dialog_.SetChecked(id, !dialog_.Checked(id));
            return SheetStep::Done;
        case ControlKind::Radio:
            dialog_.CheckRadio(id);
            return SheetStep::Done;
        case ControlKind::Button:
            OnCommand(id, files);
            return SheetStep::Done;
        default:
            return SheetStep::WrongKind;
    }
}

// Unlike Click, this refuses check boxes and radio buttons with WrongKind and leaves them as they
// are.
SheetStep PropertyPage::PressButton(int id, FileDialog& files) {
    const SheetStep step = Check(id, ControlKind::Button);
    if (step != SheetStep::Done)
        return step;
    OnCommand(id, files);
    return SheetStep::Done;
}

int32_t PropertyPage::SelectedCode16Or(int id, int32_t stored) const {
    const ControlState* state = dialog_.Find(id);
    int32_t code = 0;
    // A control the page does not have is treated like a list without a selection.
    if (state == nullptr || !SelectedCode(state->list, code))
        return stored;
    return Signed16(code);
}

void PropertyPage::SelectCode(int id, int32_t code) {
    const ControlState* state = dialog_.Find(id);
    if (state == nullptr)
        return;
    const auto& entries = state->list.entries;
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const ListEntry& e) { return e.code == code; });
    // When no entry matches, any earlier selection is dropped, so SelectedCode16Or later hands
    // back the stored value instead of an unrelated entry's code.
    dialog_.SelectListEntry(
        id, it == entries.end() ? kNoSelection : static_cast<int>(it - entries.begin()));
}

void PropertyPage::ReadEditInto(int id, char* field, size_t fieldSize) const {
    const ControlTemplate* t = dialog_.FindTemplate(id);
    size_t capacity = fieldSize;
    // The smaller of the two sizes counts: a template capacity of 32 limits a 64-byte field to 32.
    // A capacity of 0 sets no limit, and the field's size alone applies.
    if (t != nullptr && t->textCapacity > 0)
        capacity = std::min(capacity, static_cast<size_t>(t->textCapacity));
    dialog_.ReadText(id, field, capacity);
}

}  // namespace kelvora
