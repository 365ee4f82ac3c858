#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 7 of the property sheet, template 124 "Info": the processor, the SMBus host
// and the sensors start-up found, filled once when the page is created, with the
// texts --info prints.
class InfoPage : public PropertyPage {
  public:
    InfoPage();

  protected:
    void Initialise(const System& s) override;
};

const DialogTemplate& InfoPageTemplate();

}  // namespace kelvora
