#pragma once
#include <cstdint>

#include "ui/dialog_model.h"

namespace kelvora {

struct System;
class PropertySheetEntry;

// The lamp a channel shows: grey when it is not checked, green when checked and not
// in warning, bright red in warning in blink phase 1 and dark red in phase 0.
int LampFor(int32_t checked, bool inWarning, bool blinkPhase);

// The main window (dialog 110) over its control state. It keeps no data of its own:
// check states come from the settings, warning states from the alarm state, values
// from the readings. Its controls are allocated once, with the model; creating,
// refreshing and closing the window allocate nothing.
class MainWindow {
  public:
    explicit MainWindow(PropertySheetEntry& sheet);

    bool IsOpen() const { return open_; }
    const Dialog& Controls() const { return dialog_; }

    // The window's creation: every control as the template has it, the voltage
    // channels the chip lacks disabled (lamps never are), then a refresh.
    void Create(System& s);
    // Check boxes, titles, names, values and lamps from the settings, readings and
    // alarm state. A temperature without a source is disabled and unchecked, and
    // its check setting cleared.
    void Refresh(System& s);
    // A command of the window: a check box clicked, the Properties button, OK or
    // Cancel (Enter, Escape or the close box). OK and Cancel both write the channel
    // selection to the registry and close the window. Nothing happens while the
    // window is closed.
    void OnCommand(System& s, int command);

  private:
    void ClickCheckBox(System& s, int id);
    void Close(System& s);

    Dialog dialog_;
    PropertySheetEntry& sheet_;
    bool open_ = false;
};

}  // namespace kelvora
