#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 1 of the property sheet, template 125 "Voltage": the nominal voltages of
// channels 0 to 3 and of Vbat, the names of channels 1 and 2, and the warning and
// critical bands in percent of the nominal.
class VoltagePage : public PropertyPage {
  public:
    VoltagePage();
    void Apply(System& s, ValueWriter& writer) override;

  protected:
    void Initialise(const System& s) override;
    void OnSpinnerChange(const System& s) override;
};

const DialogTemplate& VoltagePageTemplate();

}  // namespace kelvora
