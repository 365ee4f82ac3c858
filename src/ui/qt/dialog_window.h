#pragma once
#include <QDialog>
#include <vector>

class QWidget;

namespace kelvora {

class DialogView;

// A modeless top-level dialog of the desktop whose controls a dialog view draws (the
// main window, the property sheet): a caption and a close box (no minimize, maximize
// or help box), no owner window, and a dialog's keyboard:
// - Tab and Shift+Tab go from tab group to tab group of the controls in front, then
//   on through the window's own stops (OK, Cancel, the tabs) and round again;
// - the arrow keys on a check box, radio button or push button move within its tab
//   group, and a radio button they reach is checked (fields and lists keep their
//   arrows);
// - a letter, with Alt or without, clicks the control it is the & mnemonic of;
// - Enter presses the push button that has the focus, else it is OK;
// - Escape and the close box are Cancel.
// What OK and Cancel do is the window's; it closes when its owner destroys it.
class DialogWindow : public QDialog {
  protected:
    DialogWindow();

    // The view of the controls the keyboard works in now, or null.
    virtual DialogView* ControlsInFront() = 0;
    // The window's own tab stops, in Tab order after the controls'.
    virtual std::vector<QWidget*> WindowStops() const { return {}; }
    virtual void OnOk() = 0;
    virtual void OnCancel() = 0;

    // The arrow keys on the view's buttons are the window's from now on.
    void TakeArrowKeys(const DialogView& view);

    bool focusNextPrevChild(bool next) final;
    void keyPressEvent(QKeyEvent* event) final;
    void closeEvent(QCloseEvent* event) final;
    void reject() final;
    bool eventFilter(QObject* watched, QEvent* event) final;
};

}  // namespace kelvora
