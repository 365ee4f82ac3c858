#pragma once

namespace kelvora {

// Where the tray menu's "&Properties..." and the main window's "P&roperties" button
// lead: the property sheet opens, or the open one comes to the front.
class PropertySheetEntry {
  public:
    virtual ~PropertySheetEntry() = default;
    virtual void OpenPropertySheet() = 0;
};

}  // namespace kelvora
