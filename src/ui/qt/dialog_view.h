#pragma once
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "ui/dialog_model.h"
#include "ui/dialog_units.h"

namespace kelvora {

// The face a dialog template's font stands for on this desktop: "MS Sans Serif"
// (and any other face) becomes the desktop's sans-serif face at the same size.
QFont DialogFont(const DialogTemplate& dialogTemplate);

// The dialog base units of a font: its average character width and its height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Where a dialog view hands the user's input, each as the control's id. A dialog
// whose controls take no such input leaves the handler empty.
struct DialogHandlers {
    // A click on a check box, radio button or push button.
    std::function<void(int id)> command;
    // A click on an arrow of an up-down control (+1 up, -1 down), or the Up and Down
    // keys in the number field the up-down control belongs to.
    std::function<void(int id, int step)> spin;
    // The text of an edit field as the user has just edited it, in UTF-8. Without
    // this handler edit fields are read-only.
    std::function<void(int id, std::string_view utf8)> type;
    // The entry the user chose from a drop-down list (from 0).
    std::function<void(int id, int item)> select;
};

// A dialog's controls as widgets: one widget per control of the model, placed from
// its dialog units by the font's metrics, drawn from the control's state. The view
// keeps nothing of its own: a click, an arrow, a typed text or a list choice goes to
// its handler as the control's id, and the model's answer is drawn by Sync (an edit
// field is redrawn only when the model's text differs from what it shows, so the
// cursor stays where the user is typing). An up-down control sits at the right edge
// of the number field before it, which it narrows, as an attached one does. A
// label's & mnemonic leads to the next control that takes the focus. The keyboard
// moves between the tab groups and, with the arrow keys, within one: a tab group runs
// from a control that starts a group to the next one, while every push button, and
// every control before the template's first group start, is a tab group of its own.
// The widgets are the parent's; once the view is gone they reach no handler.
class DialogView {
  public:
    using CommandHandler = std::function<void(int id)>;

    DialogView(QWidget& parent, const Dialog& dialog, CommandHandler command);
    DialogView(QWidget& parent, const Dialog& dialog, DialogHandlers handlers);
    ~DialogView();
    DialogView(const DialogView&) = delete;
    DialogView& operator=(const DialogView&) = delete;

    // Draws every control whose state changed since it was last drawn.
    void Sync();

    // The dialog's client area and its base units.
    QSize ClientSize() const { return clientSize_; }
    const DialogBaseUnits& BaseUnits() const { return base_; }

    size_t Count() const { return controls_.size(); }
    QWidget* WidgetAt(size_t index) const { return controls_[index].widget; }
    // The widget of the control with this id, or null.
    QWidget* WidgetOf(int id) const;
    const Dialog& Model() const { return dialog_; }

    // The keyboard. Each returns false when no control could take the focus.
    bool FocusFirst();
    // The control of each tab group that Tab stops at, in template order: the focused
    // control in its own group; in another, its checked radio button, else the first
    // control that can take the focus.
    std::vector<QWidget*> TabStops() const;
    // The next (or the previous) control of the focused one's tab group takes the
    // focus, round its end; a radio button that takes it is clicked, which checks it.
    bool MoveWithinGroup(bool forward);
    // The control whose & mnemonic is `letter` (enabled, and able to take the focus)
    // takes the focus and is clicked.
    bool ClickMnemonic(QChar letter);

  private:
    struct Control {
        QPointer<QWidget> widget;  // null once the parent has destroyed it
        uint32_t drawn = 0;        // the state's revision last drawn
        int group = 0;             // the tab group it belongs to
    };

    void Build(QWidget& parent);
    void Connect(size_t index);
    void AttachSpinner(size_t index);
    std::function<void(int step)> SpinsOf(int id);
    void LeadLabelsToTheirControls();
    void Draw(size_t index);
    int FocusedIndex() const;
    bool Focusable(size_t index) const;
    bool FocusIndex(size_t index);
    std::vector<size_t> StopIndices(int focused) const;
    const QPixmap* IconPixmap(int icon) const;

    const Dialog& dialog_;
    DialogHandlers handlers_;
    DialogBaseUnits base_;
    QSize clientSize_;
    std::vector<Control> controls_;
    std::map<int, QPixmap> icons_;  // the icons the controls may show, made once
    // The context of every connection from the widgets to the view: the last member,
    // it goes first and takes the connections with it before anything they reach.
    QObject connections_;
};

}  // namespace kelvora
