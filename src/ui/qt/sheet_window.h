#pragma once
#include <QDialog>
#include <functional>

namespace kelvora {

class PropertySheet;

// The property sheet's window while its pages have no views of their own: titled
// as the sheet, with only a Cancel button, which closes the sheet without storing
// anything (the close box and Escape do the same). The pages' views take its place.
class SheetWindow : public QDialog {
  public:
    // `closed` runs after the sheet has been told it is cancelled.
    SheetWindow(PropertySheet& sheet, std::function<void()> closed);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void Cancel();

    PropertySheet& sheet_;
    std::function<void()> closed_;
};

}  // namespace kelvora
