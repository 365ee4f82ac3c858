#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvora {

// A control that has no id of its own: a label or a line nothing addresses.
inline constexpr int kNoControlId = -1;
// The dialog commands that Enter and Escape (or the close box) give.
inline constexpr int kCommandOk = 1;
inline constexpr int kCommandCancel = 2;

// What a control is. The main window uses titles, value texts, lines, check boxes,
// lamps and a button; the property pages labels, lines, number fields with their
// spinners, edit fields, lists, check boxes, radio buttons, buttons and icons.
enum class ControlKind {
    Label,    // static text
    Title,    // static text that heads a group of channels
    Text,     // static text, right-aligned: a channel's value
    Line,     // etched horizontal line
    Number,   // read-only field that the page formats
    Spinner,  // up-down control beside the number field before it
    Edit,     // editable text field
    List,     // drop-down list without an edit part
    Check,    // automatic check box
    Radio,    // automatic radio button
    Button,   // push button
    Icon,     // icon static showing a picture
    Lamp,     // icon static showing a channel's state
};

// The kind's name in the control dumps ("check", "text", "lamp" ...).
const char* ControlKindName(ControlKind kind);

// A rectangle in dialog units: a quarter of the dialog font's average character
// width across, an eighth of its height down.
struct DialogRect {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

// How a view draws a control beyond what its kind says.
enum ControlStyle : uint8_t {
    kStylePlain = 0,
    kStyleSunken = 1,     // static text in a sunken frame
    kStyleMultiline = 2,  // text of several lines, broken at its line feeds
    kStyleScrolls = 4,    // an edit field that scrolls its text sideways while typed in
    // An edit field holding a file name as the file system spells it (bytes, UTF-8 on
    // this desktop) rather than code page 1252 text, so that the name a file dialog
    // gives or the user types reaches the launcher unchanged.
    kStyleFileName = 8,
};

// One control as the dialog resource describes it.
struct ControlTemplate {
    int id = kNoControlId;
    ControlKind kind = ControlKind::Label;
    const char* text = "";  // code page 1252
    DialogRect rect;
    bool groupStart = false;      // starts a tab group
    int16_t textCapacity = 0;     // edit fields: the buffer a page reads with, with its 0
    uint8_t style = kStylePlain;  // ControlStyle bits
    int icon = 0;                 // icon statics: the icon resource the template names
};

// A dialog resource: caption, font, size in dialog units and the controls in
// template order (which is also the tab order).
struct DialogTemplate {
    int id = 0;
    const char* caption = "";
    const char* fontName = "";
    int fontPoints = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::span<const ControlTemplate> controls;
};

// A control's text: a fixed buffer, so that changing it never allocates. Holds at
// most 255 bytes of code page 1252 text; longer text is cut there.
class ControlText {
  public:
    static constexpr size_t kCapacity = 256;
    // True when the text changed.
    bool Set(const char* text);
    const char* c_str() const { return text_; }

  private:
    char text_[kCapacity] = {};
};

// An up-down control's 16-bit range and position. The up arrow moves towards
// `high`; a range given high below low runs the other way.
struct SpinnerState {
    int16_t low = 0;
    int16_t high = 0;
    int16_t position = 0;
};

// The low 16 bits of a value, taken as a signed number (70000 is 4464, 40000 is
// -25536): what an up-down control receives when a page hands it a number for its
// range or position, and the form in which the pages store positions and codes.
int16_t Signed16(int32_t value);

// Sets the range; the position is left as it is until it is set again.
void SetSpinnerRange(SpinnerState& spinner, int16_t low, int16_t high);
// A position outside the range is clamped to the range's nearer end.
void SetSpinnerPosition(SpinnerState& spinner, int32_t position);
// `steps` clicks on the up arrow (negative: the down arrow); the position stops at
// the ends of the range.
void StepSpinner(SpinnerState& spinner, int32_t steps);

// One entry of a drop-down list: its text and the code the page stores for it.
struct ListEntry {
    int32_t code = 0;
    std::string text;  // code page 1252
};

inline constexpr int kNoSelection = -1;

struct ListState {
    std::vector<ListEntry> entries;  // filled when the page is initialised
    int selected = kNoSelection;
};

// The code of the selected entry; false when nothing is selected.
bool SelectedCode(const ListState& list, int32_t& code);

// What a control shows now.
struct ControlState {
    ControlText text;
    bool enabled = true;
    bool checked = false;
    int icon = 0;  // the icon resource shown by a lamp or icon static; 0 none
    SpinnerState spinner;
    ListState list;
    // Counts the changes made through the dialog, so that a view redraws only the
    // controls whose revision moved since it last drew them.
    uint32_t revision = 0;
};

// A dialog's controls while the dialog exists: its template and one state per
// control. The states are allocated once, by the constructor; showing, refreshing
// and closing the dialog never allocate again (lists excepted, which a page fills
// when it is initialised).
class Dialog {
  public:
    explicit Dialog(const DialogTemplate& dialogTemplate);

    // Every control as the template gives it: its text and icon, enabled, unchecked.
    void Reset();

    const DialogTemplate& Template() const { return *template_; }
    size_t Count() const { return states_.size(); }
    const ControlTemplate& TemplateAt(size_t index) const { return template_->controls[index]; }
    const ControlState& StateAt(size_t index) const { return states_[index]; }

    // The control with this id, or null when the dialog has none.
    const ControlState* Find(int id) const;
    const ControlTemplate* FindTemplate(int id) const;

    // Changes by id. A change to an id the dialog does not have does nothing, as a
    // message to a missing control goes nowhere.
    void SetText(int id, const char* text);
    void FormatText(int id, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void SetEnabled(int id, bool enabled);
    void SetChecked(int id, bool checked);
    void SetIcon(int id, int icon);
    // Checks a radio button and clears the other radio buttons of its tab group.
    void CheckRadio(int id);
    void SetSpinnerRange(int id, int16_t low, int16_t high);
    void SetSpinnerPosition(int id, int32_t position);
    // A page's range and position messages. The range is cut to 16 bits (Signed16);
    // the position is clamped to the range first and only then cut, so a stored value
    // beyond the range shows as the range's nearer end whatever its low 16 bits.
    void SendSpinnerRange(int id, int32_t low, int32_t high);
    void SendSpinnerPosition(int id, int32_t position);
    void StepSpinner(int id, int32_t steps);
    void AddListEntry(int id, int32_t code, const char* text);
    // An index outside the list leaves it without a selection.
    void SelectListEntry(int id, int index);
    // The user's typing in an edit field.
    void TypeText(int id, const char* text) { SetText(id, text); }

    // Reads the text as a page reads an edit field into a buffer of `capacity`
    // bytes: at most capacity - 1 bytes, always terminated. Returns the length.
    size_t ReadText(int id, char* out, size_t capacity) const;
    bool Checked(int id) const;
    int16_t SpinnerPosition(int id) const;

  private:
    int IndexOf(int id) const;
    ControlState* Mutable(int id);
    void Changed(ControlState& state) { ++state.revision; }

    const DialogTemplate* template_;
    std::vector<ControlState> states_;
};

}  // namespace kelvora
