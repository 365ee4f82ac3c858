#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 8 of the property sheet, template 103 "About": the program icon and the
// program's name and version. The page shows its template only.
class AboutPage : public PropertyPage {
  public:
    AboutPage();

  protected:
    void Initialise(const System&) override {}
};

const DialogTemplate& AboutPageTemplate();

}  // namespace kelvora
