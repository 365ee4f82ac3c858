#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/dialog_model.h"

namespace kelvora {

struct System;
class FileDialog;
class ValueWriter;

// What became of a user's step on the sheet: done, or why nothing happened.
enum class SheetStep {
    Done,
    NotOpen,        // no sheet, or the sheet has been closed with OK or Cancel
    NoSuchPage,     // a page position outside 0 to 7
    NoSuchControl,  // the shown page has no control with that id
    WrongKind,      // the control does not take that step (typing into a list ...)
    Disabled,       // the control is disabled and takes no input
    NoSuchItem,     // a list entry outside the list
};

// The step's result as a message ("the control is disabled" ...).
const char* SheetStepText(SheetStep step);

// One page of the property sheet: its template, a state per control, and the page
// procedure's handlers. The page keeps no copy of the settings: it is filled from
// them when it is created and stores into them on OK.
class PropertyPage {
  public:
    explicit PropertyPage(const DialogTemplate& pageTemplate) : dialog_(pageTemplate) {}
    virtual ~PropertyPage() = default;
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;

    const Dialog& Controls() const { return dialog_; }
    const char* Caption() const { return dialog_.Template().caption; }

    // The page's window is created: every control as the template has it, filled
    // from the settings (the initialisation message), then the spinner message the
    // initialisation posts to the page.
    void Create(const System& s);
    // PSN_APPLY: every value the page shows into the settings and the registry.
    virtual void Apply(System& s, ValueWriter& writer) {
        (void)s;
        (void)writer;
    }

    // The user's steps on the page's controls. Each of `clicks` clicks on a
    // spinner's up arrow (negative: its down arrow) moves it, and the spinner sends
    // the page its message after each.
    SheetStep Spin(const System& s, int id, int clicks);
    // Replaces an edit field's text with the user's, given in UTF-8 (kept as a file
    // name's bytes in a file-name field, else turned into code page 1252).
    SheetStep Type(int id, std::string_view utf8);
    SheetStep Select(int id, int item);
    // A check box toggles, a radio button is checked in its group, a push button
    // sends the page its command.
    SheetStep Click(int id, FileDialog& files);
    // A push button only.
    SheetStep PressButton(int id, FileDialog& files);
    // Whether the control `id` takes a step meant for a control of `kind`: Done, or
    // why not (no such control, another kind, disabled).
    SheetStep Check(int id, ControlKind kind) const;

  protected:
    // The dialog-initialisation message: every control filled from the settings.
    virtual void Initialise(const System& s) = 0;
    // WM_VSCROLL from any spinner: cross-limits enforced, number fields formatted.
    virtual void OnSpinnerChange(const System& s) { (void)s; }
    // WM_COMMAND of a push button.
    virtual void OnCommand(int id, FileDialog& files) {
        (void)id;
        (void)files;
    }

    // Helpers of the handlers. A flag of the settings shown in a check box (any
    // value other than 0 checks it), and a check box's state as a flag, 1 or 0.
    void SetCheck(int id, int32_t flag) { dialog_.SetChecked(id, flag != 0); }
    int32_t CheckFlag(int id) const { return dialog_.Checked(id) ? 1 : 0; }
    // The code of the selected list entry as a signed 16-bit number. A list with no
    // entry selected (its stored code is not offered at this start, a sensor that did
    // not answer, a value stored by hand) gives `stored` back: the user has not
    // chosen anything there, so OK keeps what was in force.
    int32_t SelectedCode16Or(int id, int32_t stored) const;
    // Selects the first entry whose code is `code`; none when no entry has it.
    void SelectCode(int id, int32_t code);
    // At most the edit field's capacity less one byte into the settings field
    // (which holds that capacity).
    template <size_t N>
    void ReadEdit(int id, char (&field)[N]) const {
        ReadEditInto(id, field, N);
    }

    Dialog dialog_;

  private:
    void ReadEditInto(int id, char* field, size_t fieldSize) const;
    bool SpinnersAt(const std::vector<int16_t>& positions) const;
};

}  // namespace kelvora
