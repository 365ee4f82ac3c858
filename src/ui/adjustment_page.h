#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 5 of the property sheet, template 141 "Adjustment": a whole-degree offset per
// temperature and the board's voltage correction.
class AdjustmentPage : public PropertyPage {
  public:
    AdjustmentPage();
    void Apply(System& s, ValueWriter& writer) override;

  protected:
    void Initialise(const System& s) override;
    void OnSpinnerChange(const System& s) override;
};

const DialogTemplate& AdjustmentPageTemplate();

}  // namespace kelvora
