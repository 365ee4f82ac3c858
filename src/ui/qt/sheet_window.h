#pragma once
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "ui/property_sheet.h"
#include "ui/qt/dialog_view.h"
#include "ui/qt/dialog_window.h"

class QPushButton;
class QTabWidget;

namespace kelvora {

struct System;
class FileDialog;

// The property sheet's window: a dialog window titled as the sheet, with the program
// icon, a tab per page with its caption in the sheet's order, and OK and Cancel (no
// Apply). The keyboard works in the page in front as in the main window, and Tab goes
// on from the page's last tab group to OK, Cancel and the tabs. A tab's body is a view of its page,
// placed from dialog units as the main window is; it is made when the tab is first shown, after the
// sheet has created the page. Every click, arrow, typed text and list choice goes to the sheet, and
// then every view made so far draws what changed (a page's handlers move other spinners and
// fields). OK, Cancel, Escape and the close box tell the sheet, then `closed` runs; the message
// loop destroys the closed sheet and its window. Enter is OK unless a push button has the focus.
class SheetWindow : public DialogWindow {
  public:
    SheetWindow(PropertySheet& sheet, System& s, std::function<void()> closed);
    ~SheetWindow() override;

    // The page at `position` (0 to 7) comes to the front, as a click on its tab does.
    void ShowPage(int position);
    // The position of the tab in front.
    int ShownPage() const;
    // The view of the page in front, and of the page at a position (null while that
    // page has none).
    DialogView* ShownView() const { return ViewAt(ShownPage()); }
    DialogView* ViewAt(int position) const;
    // A browse button of the page in front pressed, with `answer` answering its file
    // dialog (a scripted step's dialog).
    SheetStep Browse(int id, FileDialog& answer);
    const PropertySheet& Sheet() const { return sheet_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The window as drawn with the page at `position` in front (a page the sheet has
    // created); the tab in front afterwards is the one before, and neither the sheet
    // nor its pages change.
    QImage Picture(int position);

  protected:
    DialogView* ControlsInFront() override { return ShownView(); }
    std::vector<QWidget*> WindowStops() const override;
    void OnOk() override;
    void OnCancel() override;

  private:
    void OnTabShown(int position);
    void MakeView(int position);
    DialogHandlers Handlers();
    void SyncAll();

    PropertySheet& sheet_;
    System& s_;
    std::function<void()> closed_;
    QTabWidget* tabs_;
    std::array<QWidget*, kSheetPageCount> bodies_{};
    std::array<std::unique_ptr<DialogView>, kSheetPageCount> views_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool picturing_ = false;
};

}  // namespace kelvora
