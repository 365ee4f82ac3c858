// A dialog view's widgets belong to their parent, which may keep them after the view
// is gone, or destroy them before it: neither reaches what is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <memory>

#include "ui/dialog_model.h"
#include "ui/qt/dialog_view.h"
#include "ui/qt/up_down_control.h"

namespace kelvora {
namespace {

constexpr int kCheck = 10, kRadio = 11, kNumber = 13, kSpinner = 14, kEdit = 15, kList = 16,
              kButton = 17;

// A control of each kind that takes input.
constexpr ControlTemplate kControls[] = {
    {kCheck, ControlKind::Check, "&Check", {5, 5, 50, 8}},
    {kRadio, ControlKind::Radio, "&One", {5, 15, 50, 8}, true},
    {12, ControlKind::Radio, "&Two", {5, 25, 50, 8}},
    {kNumber, ControlKind::Number, "", {5, 35, 30, 12}, true},
    {kSpinner, ControlKind::Spinner, "", {30, 35, 10, 12}},
    {kEdit, ControlKind::Edit, "", {5, 50, 60, 12}, false, 16},
    {kList, ControlKind::List, "", {5, 65, 60, 40}},
    {kButton, ControlKind::Button, "&Push", {5, 80, 40, 14}},
};
constexpr DialogTemplate kTemplate = {1, "Kinds", "MS Sans Serif", 8, 100, 100, kControls};

struct Reached {
    int commands = 0;
    int spins = 0;
    int types = 0;
    int selects = 0;
    bool operator==(const Reached&) const = default;
};

DialogHandlers Counting(Reached& r) {
    DialogHandlers h;
    h.command = [&r](int) { ++r.commands; };
    h.spin = [&r](int, int) { ++r.spins; };
    h.type = [&r](int, std::string_view) { ++r.types; };
    h.select = [&r](int, int) { ++r.selects; };
    return h;
}

void SendKey(QWidget& target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

// The user's input on every kind of control: a click on each button, an arrow click
// and the Up key at the spinner, a letter typed, another list entry chosen.
void UseEveryControl(QWidget& parent) {
    for (QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->click();
        else if (auto* spinner = dynamic_cast<UpDownControl*>(w))
            spinner->UpArrow()->click();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            SendKey(*edit, Qt::Key_A, QStringLiteral("a"));
        else if (auto* list = qobject_cast<QComboBox*>(w))
            list->setCurrentIndex(list->currentIndex() == 1 ? 0 : 1);
        else if (w->focusPolicy() == Qt::StrongFocus)
            SendKey(*w, Qt::Key_Up);  // the number field
    }
}

class DialogViewLifetime : public ::testing::Test {
  protected:
    DialogViewLifetime() : model(kTemplate) {
        model.AddListEntry(kList, 0, "zero");
        model.AddListEntry(kList, 1, "one");
    }
    Dialog model;
    Reached reached;
};

// While the view lives each kind of input reaches its handler once.
TEST_F(DialogViewLifetime, EveryInputReachesItsHandlerWhileTheViewLives) {
    QWidget parent;
    DialogView view(parent, model, Counting(reached));
    UseEveryControl(parent);
    // Check box, two radio buttons, push button; the arrow and the Up key.
    EXPECT_EQ(reached, (Reached{4, 2, 1, 1}));
}

// The parent keeps its widgets after the view is gone: the user's input on them
// reaches no handler of the view (it reached the freed view before).
TEST_F(DialogViewLifetime, WidgetsThatOutliveTheirViewReachNothing) {
    QWidget parent;
    auto view = std::make_unique<DialogView>(parent, model, Counting(reached));
    view.reset();
    ASSERT_NE(parent.findChild<QCheckBox*>(), nullptr) << "the widgets are the parent's";
    UseEveryControl(parent);
    EXPECT_EQ(reached, Reached{});
}

// The parent destroys the widgets before the view: the view draws, finds and
// focuses nothing, and goes without touching them.
TEST_F(DialogViewLifetime, AViewWhoseWidgetsAreGoneDrawsNothing) {
    auto parent = std::make_unique<QWidget>();
    DialogView view(*parent, model, Counting(reached));
    QPointer<QWidget> check = view.WidgetOf(kCheck);
    parent.reset();
    ASSERT_TRUE(check.isNull());
    model.SetChecked(kCheck, true);
    model.SetText(kButton, "Changed");
    view.Sync();
    EXPECT_EQ(view.WidgetOf(kCheck), nullptr);
    EXPECT_FALSE(view.FocusFirst());
    EXPECT_TRUE(view.TabStops().empty());
    EXPECT_FALSE(view.ClickMnemonic(u'c'));
    EXPECT_EQ(reached, Reached{});
}

}  // namespace
}  // namespace kelvora
