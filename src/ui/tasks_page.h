#pragma once

#include "ui/property_page.h"

namespace kelvora {

// Page 4 of the property sheet, template 139 "Tasks": the actions on a warning, the
// action and program on a lasting critical state, and the history log with its
// period. Its two "..." buttons browse for the programs.
class TasksPage : public PropertyPage {
  public:
    TasksPage();
    void Apply(System& s, ValueWriter& writer) override;

  protected:
    void Initialise(const System& s) override;
    void OnSpinnerChange(const System& s) override;
    void OnCommand(int id, FileDialog& files) override;
};

const DialogTemplate& TasksPageTemplate();

}  // namespace kelvora
