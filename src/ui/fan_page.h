#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 3 of the property sheet, template 126 "Fan": per fan the nominal speed, the
// divisor and the name, and the warning and critical limits in percent of the
// nominal speed.
class FanPage : public PropertyPage {
  public:
    FanPage();
    void Apply(System& s, ValueWriter& writer) override;

  protected:
    void Initialise(const System& s) override;
    void OnSpinnerChange(const System& s) override;
};

const DialogTemplate& FanPageTemplate();

}  // namespace kelvora
