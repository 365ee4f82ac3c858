#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 6 of the property sheet, template 134 "Display": the temperatures the tray
// icon shows in turn and for how long each, the temperature unit, and the
// temperatures and fans of the tray tooltip.
class DisplayPage : public PropertyPage {
  public:
    DisplayPage();
    void Apply(System& s, ValueWriter& writer) override;

  protected:
    void Initialise(const System& s) override;
    void OnSpinnerChange(const System& s) override;
};

const DialogTemplate& DisplayPageTemplate();

}  // namespace kelvora
