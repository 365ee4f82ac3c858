/*
 * Keeps what a dialog's controls show, apart from any drawing. A Dialog pairs its template with
 * one state per control at the same index; changes look a control up by id, alter its state and
 * raise its revision, which tells a view what to redraw. Text, enabled, check, radio and icon
 * changes raise it only when the value differs, while spinner and list changes raise it even for
 * equal values. Pages set a spinner's range before its position and fill a list before selecting
 * in it.
 */
#include "ui/dialog_model.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kelvora {

namespace {

struct KindName {
    ControlKind kind;
    const char* name;
};

// A new ControlKind needs a row here, or its name comes out as "unknown".
constexpr KindName kKindNames[] = {
    {ControlKind::Label, "label"},   {ControlKind::Title, "title"},
    {ControlKind::Text, "text"},     {ControlKind::Line, "line"},
    {ControlKind::Number, "number"}, {ControlKind::Spinner, "spinner"},
    {ControlKind::Edit, "edit"},     {ControlKind::List, "list"},
    {ControlKind::Check, "check"},   {ControlKind::Radio, "radio"},
    {ControlKind::Button, "button"}, {ControlKind::Icon, "icon"},
    {ControlKind::Lamp, "lamp"},
};

// A range may be given with high below low, and std::clamp is undefined when its lower bound
// exceeds the upper, so the clamping below goes through these two.
int16_t SpinnerMinimum(const SpinnerState& s) {
    return std::min(s.low, s.high);
}

int16_t SpinnerMaximum(const SpinnerState& s) {
    return std::max(s.low, s.high);
}

}  // namespace

const char* ControlKindName(ControlKind kind) {
    for (const KindName& k : kKindNames) {
        if (k.kind == kind)
            return k.name;
    }
    return "unknown";
}

bool ControlText::Set(const char* text) {
    const char* source = text != nullptr ? text : "";
    const size_t length = std::min(std::strlen(source), kCapacity - 1);
    // The second test catches a new text that is only the start of the old one: "CPU" over "CPU1"
    // agrees in three bytes, but text_[3] is '1', not 0. Texts that differ only beyond byte 255
    // count as equal.
    if (std::strncmp(text_, source, length) == 0 && text_[length] == '\0')
        return false;
    std::memcpy(text_, source, length);
    text_[length] = '\0';
    return true;
}

int16_t Signed16(int32_t value) {
    // Masking in unsigned arithmetic keeps the low 16 bits of negative values too: -1 becomes
    // 65535 and then -1 again.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
}

void SetSpinnerRange(SpinnerState& spinner, int16_t low, int16_t high) {
    spinner.low = low;
    spinner.high = high;
}

void SetSpinnerPosition(SpinnerState& spinner, int32_t position) {
    const int32_t clamped =
        std::clamp<int32_t>(position, SpinnerMinimum(spinner), SpinnerMaximum(spinner));
    spinner.position = static_cast<int16_t>(clamped);
}

void StepSpinner(SpinnerState& spinner, int32_t steps) {
    // With low 100 and high 0, three steps up from position 40 give 37. The sum is made in 64 bits
    // so that a very large step count cannot overflow before the clamp.
    const int64_t direction = spinner.high >= spinner.low ? 1 : -1;
    const int64_t target = spinner.position + direction * steps;
    const int64_t clamped =
        std::clamp<int64_t>(target, SpinnerMinimum(spinner), SpinnerMaximum(spinner));
    spinner.position = static_cast<int16_t>(clamped);
}

bool SelectedCode(const ListState& list, int32_t& code) {
    // The sign is checked before the cast, since kNoSelection as a size_t would be a huge index.
    if (list.selected < 0 || static_cast<size_t>(list.selected) >= list.entries.size())
        return false;
    code = list.entries[static_cast<size_t>(list.selected)].code;
    return true;
}

// Only a pointer to the template is kept, so the template must outlive the dialog.
Dialog::Dialog(const DialogTemplate& dialogTemplate)
    : template_(&dialogTemplate), states_(dialogTemplate.controls.size()) {
    Reset();
}

// Also empties the lists and sets the spinner ranges to 0, so a page has to fill them again. The
// revision is raised rather than zeroed, so a view that remembers the old number still sees a
// change.
void Dialog::Reset() {
    for (size_t i = 0; i < states_.size(); ++i) {
        ControlState& state = states_[i];
        state.text.Set(template_->controls[i].text);
        state.enabled = true;
        state.checked = false;
        state.icon = template_->controls[i].icon;
        state.spinner = SpinnerState{};
        state.list.entries.clear();
        state.list.selected = kNoSelection;
        Changed(state);
    }
}

int Dialog::IndexOf(int id) const {
    // Labels and lines without an id share this value; without the test, a change addressed to it
    // would land on the first of them.
    if (id == kNoControlId)
        return -1;
    // The first match wins, so a second control with the same id could not be reached by id.
    for (size_t i = 0; i < template_->controls.size(); ++i) {
        if (template_->controls[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

const ControlState* Dialog::Find(int id) const {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : &states_[static_cast<size_t>(index)];
}

const ControlTemplate* Dialog::FindTemplate(int id) const {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : &template_->controls[static_cast<size_t>(index)];
}

// Gives the setters a state to alter; they must call Changed themselves, or a view will not redraw
// the control.
ControlState* Dialog::Mutable(int id) {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : &states_[static_cast<size_t>(index)];
}

void Dialog::SetText(int id, const char* text) {
    ControlState* state = Mutable(id);
    if (state != nullptr && state->text.Set(text))
        Changed(*state);
}

void Dialog::FormatText(int id, const char* format, ...) {
    ControlState* state = Mutable(id);
    if (state == nullptr)
        return;
    // As large as the control's own buffer, so a longer result is cut at the same 255 bytes that
    // Set would keep.
    char formatted[ControlText::kCapacity];
    va_list args;
    va_start(args, format);
    std::vsnprintf(formatted, sizeof formatted, format, args);
    va_end(args);
    if (state->text.Set(formatted))
        Changed(*state);
}

void Dialog::SetEnabled(int id, bool enabled) {
    ControlState* state = Mutable(id);
    if (state == nullptr || state->enabled == enabled)
        return;
    state->enabled = enabled;
    Changed(*state);
}

void Dialog::SetChecked(int id, bool checked) {
    ControlState* state = Mutable(id);
    if (state == nullptr || state->checked == checked)
        return;
    state->checked = checked;
    Changed(*state);
}

void Dialog::SetIcon(int id, int icon) {
    ControlState* state = Mutable(id);
    if (state == nullptr || state->icon == icon)
        return;
    state->icon = icon;
    Changed(*state);
}

void Dialog::CheckRadio(int id) {
    const int index = IndexOf(id);
    if (index < 0)
        return;
    const auto controls = template_->controls;
    size_t first = static_cast<size_t>(index);
    // Walks back to the start of the group, or to the first control if none is marked. With groups
    // starting at 4 and 8, a click on 6 goes back to 4, and the loop below stops at 8.
    while (first > 0 && !controls[first].groupStart)
        --first;
    for (size_t i = first; i < controls.size(); ++i) {
        // The group's own first control carries the mark too, so only a later mark ends the group.
        if (i > first && controls[i].groupStart)
            break;
        if (controls[i].kind != ControlKind::Radio)
            continue;
        ControlState& state = states_[i];
        const bool checked = static_cast<int>(i) == index;
        if (state.checked != checked) {
            state.checked = checked;
            Changed(state);
        }
    }
}

void Dialog::SetSpinnerRange(int id, int16_t low, int16_t high) {
    ControlState* state = Mutable(id);
    if (state == nullptr)
        return;
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    kelvora::SetSpinnerRange(state->spinner, low, high);
    Changed(*state);
}

void Dialog::SetSpinnerPosition(int id, int32_t position) {
    ControlState* state = Mutable(id);
    if (state == nullptr)
        return;
    kelvora::SetSpinnerPosition(state->spinner, position);
    Changed(*state);
}

void Dialog::SendSpinnerRange(int id, int32_t low, int32_t high) {
    SetSpinnerRange(id, Signed16(low), Signed16(high));
}

void Dialog::SendSpinnerPosition(int id, int32_t position) {
    // With the range 1 to 199, 65586 shows as 199; cut to 16 bits first, it would have become 50.
    SetSpinnerPosition(id, position);  // clamped in 32 bits, then held in 16
}

void Dialog::StepSpinner(int id, int32_t steps) {
    ControlState* state = Mutable(id);
    if (state == nullptr)
        return;
    kelvora::StepSpinner(state->spinner, steps);
    Changed(*state);
}

void Dialog::AddListEntry(int id, int32_t code, const char* text) {
    ControlState* state = Mutable(id);
    if (state == nullptr)
        return;
    state->list.entries.push_back(ListEntry{code, text != nullptr ? text : ""});
    Changed(*state);
}

void Dialog::SelectListEntry(int id, int index) {
    ControlState* state = Mutable(id);
    if (state == nullptr)
        return;
    // Checked against the entries present now, so selecting before the list is filled leaves no
    // selection.
    const bool inside = index >= 0 && static_cast<size_t>(index) < state->list.entries.size();
    state->list.selected = inside ? index : kNoSelection;
    Changed(*state);
}

size_t Dialog::ReadText(int id, char* out, size_t capacity) const {
    // Without room for even the terminating 0, out is left untouched. An unknown id, by contrast,
    // reads as an empty string.
    if (capacity == 0)
        return 0;
    const ControlState* state = Find(id);
    const char* text = state != nullptr ? state->text.c_str() : "";
    const size_t length = std::min(std::strlen(text), capacity - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return length;
}

bool Dialog::Checked(int id) const {
    const ControlState* state = Find(id);
    return state != nullptr && state->checked;
}

// An unknown id gives 0, which a caller cannot tell from a spinner standing at 0.
int16_t Dialog::SpinnerPosition(int id) const {
    const ControlState* state = Find(id);
    return state != nullptr ? state->spinner.position : int16_t{0};
}

}  // namespace kelvora
