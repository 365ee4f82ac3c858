#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 2 of the property sheet, template 128 "Temperature": per temperature the
// warning and critical limits and the source, the names of temperatures 3 and 4, and
// the sensor type of the chip's first three temperature inputs.
class TemperaturePage : public PropertyPage {
  public:
    TemperaturePage();
    void Apply(System& s, ValueWriter& writer) override;

  protected:
    void Initialise(const System& s) override;
    void OnSpinnerChange(const System& s) override;

  private:
    void FillSourceLists(const System& s);
};

const DialogTemplate& TemperaturePageTemplate();

}  // namespace kelvora
