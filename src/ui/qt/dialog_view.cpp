#include "ui/qt/dialog_view.h"

#include <QAbstractButton>
#include <QAnyStringView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUtf8StringView>
#include <QWidget>
#include <algorithm>

#include "ui/dialog_text.h"
#include "ui/icons.h"
#include "ui/qt/icon_images.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/up_down_control.h"
#include "ui/tray_shell.h"

namespace kelvora {

namespace {

// The size icon statics load the program icon at.
constexpr int kIconStaticSize = 32;

QLabel* MakeStatic(QWidget& parent, const ControlTemplate& t, Qt::Alignment alignment) {
    auto* label = new QLabel(&parent);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap((t.style & kStyleMultiline) != 0);
    if ((t.style & kStyleSunken) != 0) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A one-line field barely taller than the font: centred, the descenders stay
        // inside the frame.
        if ((t.style & kStyleMultiline) == 0)
            label->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    }
    return label;
}

QWidget* MakeLabel(QWidget& parent, const ControlTemplate& t) {
    return MakeStatic(parent, t, Qt::AlignLeft | Qt::AlignTop);
}

QWidget* MakeValueText(QWidget& parent, const ControlTemplate& t) {
    return MakeStatic(parent, t, Qt::AlignRight | Qt::AlignTop);
}

// A read-only number field: the page writes it, and the Up and Down keys in it are
// the arrows of its up-down control.
class NumberField : public QLabel {
  public:
    using ArrowHandler = std::function<void(int step)>;
    explicit NumberField(QWidget& parent) : QLabel(&parent) {}
    void SetArrowHandler(ArrowHandler handler) { arrows_ = std::move(handler); }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain =
            event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
        if (plain && arrows_ && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            arrows_(event->key() == Qt::Key_Up ? +1 : -1);
            return;
        }
        QLabel::keyPressEvent(event);
    }

  private:
    ArrowHandler arrows_;
};

QWidget* MakeNumber(QWidget& parent, const ControlTemplate&) {
    auto* field = new NumberField(parent);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setTextFormat(Qt::PlainText);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return field;
}

QWidget* MakeSpinner(QWidget& parent, const ControlTemplate&) {
    return new UpDownControl(parent);
}

QWidget* MakeLine(QWidget& parent, const ControlTemplate&) {
    auto* line = new QFrame(&parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

QWidget* MakeCheck(QWidget& parent, const ControlTemplate&) {
    return new QCheckBox(&parent);
}

QWidget* MakeRadio(QWidget& parent, const ControlTemplate&) {
    auto* radio = new QRadioButton(&parent);
    // The radio buttons of a view share one parent, so Qt would treat them all as one exclusive
    // group and would refuse to uncheck the checked one when the model clears it.
    radio->setAutoExclusive(false);  // the page checks one and clears the others
    return radio;
}

QWidget* MakeButton(QWidget& parent, const ControlTemplate&) {
    auto* button = new QPushButton(&parent);
    button->setAutoDefault(false);  // Enter is the dialog's, unless a button has the focus
    return button;
}

QWidget* MakePicture(QWidget& parent, const ControlTemplate&) {
    return new QLabel(&parent);
}

QWidget* MakeEdit(QWidget& parent, const ControlTemplate&) {
    return new QLineEdit(&parent);
}

// Without an edit part: the user picks, never types.
QWidget* MakeList(QWidget& parent, const ControlTemplate&) {
    auto* list = new QComboBox(&parent);
    list->setEditable(false);
    return list;
}

// The text the control shows, set only when it differs from the widget's (which
// keeps an edit field's cursor where it is while the user types).
void DrawText(QWidget& w, const ControlTemplate& t, const ControlState& c) {
    char utf8[kShownTextRoom];
    const QUtf8StringView text(utf8,
                               static_cast<qsizetype>(ShownTextUtf8Into(t, c, utf8, sizeof utf8)));
    const auto differs = [&](const QString& shown) { return !QAnyStringView::equal(shown, text); };
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        if (differs(label->text()))
            label->setText(text.toString());
    } else if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
        if (differs(button->text()))
            button->setText(text.toString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
        if (differs(edit->text()))
            edit->setText(text.toString());
    }
}

void DrawChecked(QWidget& w, const ControlState& c) {
    // setChecked emits toggled but not clicked, so drawing the state does not send the command
    // again.
    if (auto* button = qobject_cast<QAbstractButton*>(&w); button != nullptr)
        button->setChecked(c.checked);
}

// Drawing the model's entries and selection is no choice of the user's.
void DrawList(QWidget& w, const ControlState& c) {
    auto* list = qobject_cast<QComboBox*>(&w);
    if (list == nullptr)
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    for (const ListEntry& e : c.list.entries)
        list->addItem(ProgramText(e.text));
    list->setCurrentIndex(c.list.selected);
}

// How a kind of control is made and drawn; new kinds are new rows.
struct KindView {
    ControlKind kind;
    QWidget* (*make)(QWidget& parent, const ControlTemplate& t);
    bool hasText;
    bool checkable;
    bool picture;
    bool focusable;  // takes the keyboard focus
};

constexpr KindView kKindViews[] = {
    {ControlKind::Label, MakeLabel, true, false, false, false},
    {ControlKind::Title, MakeLabel, true, false, false, false},
    {ControlKind::Text, MakeValueText, true, false, false, false},
    {ControlKind::Line, MakeLine, false, false, false, false},
    {ControlKind::Number, MakeNumber, true, false, false, true},
    {ControlKind::Spinner, MakeSpinner, false, false, false, false},
    {ControlKind::Edit, MakeEdit, true, false, false, true},
    {ControlKind::List, MakeList, false, false, false, true},
    {ControlKind::Check, MakeCheck, true, true, false, true},
    {ControlKind::Radio, MakeRadio, true, true, false, true},
    {ControlKind::Button, MakeButton, true, false, false, true},
    {ControlKind::Icon, MakePicture, false, false, true, false},
    {ControlKind::Lamp, MakePicture, false, false, true, false},
};

const KindView& ViewOf(ControlKind kind) {
    for (const KindView& k : kKindViews) {
        if (k.kind == kind)
            return k;
    }
    // A kind without a row is treated as a label, which is why the label row has to stay first.
    return kKindViews[0];
}

// The picture an icon resource holds: a lamp at its 16 x 16, the program icon at the
// size icon statics load it.
const RgbaIcon* IconResource(int icon) {
    if (const RgbaIcon* lamp = LampIcon(icon))
        return lamp;
    return icon == kProgramIconId ? ProgramIcon(kIconStaticSize) : nullptr;
}

// The letter after the first single & of `text` ("&&" is a plain ampersand), or
// none.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return {};
}

// Whether `text` has `letter` as its & mnemonic.
bool HasMnemonic(const QString& text, QChar letter) {
    const QChar mnemonic = MnemonicOf(text);
    return !mnemonic.isNull() && mnemonic.toCaseFolded() == letter.toCaseFolded();
}

bool IsClickable(ControlKind kind) {
    return kind == ControlKind::Check || kind == ControlKind::Radio || kind == ControlKind::Button;
}

}  // namespace

QFont DialogFont(const DialogTemplate& dialogTemplate) {
    QFont font(QStringLiteral("Sans Serif"), dialogTemplate.fontPoints);
    // Where the named family does not exist, the hint steers Qt's substitute towards a sans-serif
    // face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    return {AverageCharWidth(metrics.horizontalAdvance(QLatin1String(kDialogAlphabet))),
            metrics.height()};
}

DialogView::DialogView(QWidget& parent, const Dialog& dialog, CommandHandler command)
    : DialogView(parent, dialog, DialogHandlers{std::move(command), {}, {}, {}}) {}

DialogView::DialogView(QWidget& parent, const Dialog& dialog, DialogHandlers handlers)
    : dialog_(dialog), handlers_(std::move(handlers)) {
    parent.setFont(DialogFont(dialog.Template()));
    base_ = BaseUnitsOf(parent.font());
    const DialogTemplate& t = dialog.Template();
    clientSize_ =
        QSize(HorizontalUnitsToPixels(t.width, base_), VerticalUnitsToPixels(t.height, base_));
    for (const int lamp : {kLampGrey, kLampBrightRed, kLampDarkRed, kLampGreen, kProgramIconId})
        icons_.emplace(lamp, QPixmap::fromImage(RgbaIconImage(*IconResource(lamp))));
    Build(parent);
    Sync();
}

// The handlers the spinners and their fields hold reach the view: they go with it.
DialogView::~DialogView() {
    for (const Control& c : controls_) {
        if (auto* spinner = dynamic_cast<UpDownControl*>(c.widget.data()))
            spinner->SetStepHandler({});
        else if (auto* field = dynamic_cast<NumberField*>(c.widget.data()))
            field->SetArrowHandler({});
    }
}

void DialogView::Build(QWidget& parent) {
    int group = 0;
    controls_.resize(dialog_.Count());
    for (size_t i = 0; i < dialog_.Count(); ++i) {
        const ControlTemplate& t = dialog_.TemplateAt(i);
        const KindView& kind = ViewOf(t.kind);
        QWidget* w = kind.make(parent, t);
        const PixelRect r = DialogRectToPixels(t.rect, base_);
        w->setGeometry(r.x, r.y, r.width, r.height);
        // A drop-down list's rectangle is as high as the list opened: closed it is as
        // high as its font makes it.
        if (t.kind == ControlKind::List)
            w->resize(r.width, std::min(r.height, w->sizeHint().height()));
        w->setFocusPolicy(kind.focusable ? Qt::StrongFocus : Qt::NoFocus);
        if (t.groupStart)
            ++group;
        Control& c = controls_[i];
        c.widget = w;
        // A push button, and a control no group start gathers, is a tab group of its
        // own.
        const bool alone = t.kind == ControlKind::Button || group == 0;
        c.group = alone ? -static_cast<int>(i) - 1 : group;
        c.drawn = dialog_.StateAt(i).revision - 1;
        Connect(i);
        if (t.kind == ControlKind::Spinner)
            AttachSpinner(i);
    }
    LeadLabelsToTheirControls();
}

// The control's input goes to its handler.
void DialogView::Connect(size_t index) {
    const ControlTemplate& t = dialog_.TemplateAt(index);
    QWidget* w = controls_[index].widget;
    const int id = t.id;
    if (auto* button = qobject_cast<QAbstractButton*>(w);
        button != nullptr && IsClickable(t.kind)) {
        QObject::connect(button, &QAbstractButton::clicked, &connections_, [this, id, index] {
            if (handlers_.command)
                handlers_.command(id);
            // The model's state, not the box's own, is what the box shows.
            Draw(index);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setReadOnly(!handlers_.type);
        QObject::connect(edit, &QLineEdit::textEdited, &connections_,
                         [this, id](const QString& text) {
                             if (handlers_.type)
                                 handlers_.type(id, text.toStdString());
                         });
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        // The model's selection is drawn with the list's signals blocked, so a change
        // of the current entry here is the user's choice.
        QObject::connect(list, &QComboBox::currentIndexChanged, &connections_,
                         [this, id](int item) {
                             if (handlers_.select && item >= 0)
                                 handlers_.select(id, item);
                         });
    } else if (auto* spinner = dynamic_cast<UpDownControl*>(w)) {
        spinner->SetStepHandler(SpinsOf(id));
    }
}

// A step of the spinner `id`, from its arrows or its field's arrow keys.
std::function<void(int step)> DialogView::SpinsOf(int id) {
    return [this, id](int step) {
        if (handlers_.spin)
            handlers_.spin(id, step);
    };
}

// An up-down control attaches to the number field before it: it takes the field's
// right edge at the field's height, and the field gives up that width.
void DialogView::AttachSpinner(size_t index) {
    if (index == 0 || dialog_.TemplateAt(index - 1).kind != ControlKind::Number)
        return;
    auto* field = static_cast<NumberField*>(controls_[index - 1].widget.data());
    QWidget* spinner = controls_[index].widget;
    const QRect f = field->geometry();
    const int width = std::min(spinner->width(), f.width());
    field->setGeometry(f.x(), f.y(), f.width() - width, f.height());
    spinner->setGeometry(f.x() + f.width() - width, f.y(), width, f.height());
    const int id = dialog_.TemplateAt(index).id;
    field->SetArrowHandler(SpinsOf(id));
}

// A label's mnemonic gives the focus to the next control that can take it, as a
// dialog's static text does.
void DialogView::LeadLabelsToTheirControls() {
    for (size_t i = 0; i < controls_.size(); ++i) {
        const ControlTemplate& t = dialog_.TemplateAt(i);
        if (t.kind != ControlKind::Label || MnemonicOf(ProgramText(t.text)).isNull())
            continue;
        for (size_t next = i + 1; next < controls_.size(); ++next) {
            if (ViewOf(dialog_.TemplateAt(next).kind).focusable) {
                static_cast<QLabel*>(controls_[i].widget.data())->setBuddy(controls_[next].widget);
                break;
            }
        }
    }
}

void DialogView::Draw(size_t index) {
    if (controls_[index].widget == nullptr)
        return;  // destroyed with its parent
    const ControlTemplate& t = dialog_.TemplateAt(index);
    const ControlState& c = dialog_.StateAt(index);
    const KindView& kind = ViewOf(t.kind);
    QWidget& w = *controls_[index].widget;
    if (kind.hasText)
        DrawText(w, t, c);
    if (kind.checkable)
        DrawChecked(w, c);
    if (t.kind == ControlKind::List)
        DrawList(w, c);
    if (kind.picture) {
        auto& label = static_cast<QLabel&>(w);
        const QPixmap* pixmap = IconPixmap(c.icon);
        if (pixmap == nullptr) {
            label.clear();  // a missing icon shows an empty picture
        } else {
            label.setPixmap(*pixmap);
            label.resize(pixmap->size());  // an icon static takes its icon's size
        }
    }
    if (w.isEnabled() != c.enabled)
        w.setEnabled(c.enabled);
    controls_[index].drawn = c.revision;
}

void DialogView::Sync() {
    for (size_t i = 0; i < controls_.size(); ++i) {
        // Revisions are tested for inequality, not order, so a counter that wraps round still
        // causes a redraw.
        if (controls_[i].drawn != dialog_.StateAt(i).revision)
            Draw(i);
    }
}

// The map is filled only by the constructor, so the pointer stays valid as long as the view.
const QPixmap* DialogView::IconPixmap(int icon) const {
    const auto found = icons_.find(icon);
    return found == icons_.end() ? nullptr : &found->second;
}

QWidget* DialogView::WidgetOf(int id) const {
    // kNoControlId identifies nothing, so it is turned away before it could match a control
    // carrying it. Of several controls with one id, the first is returned.
    if (id == kNoControlId)
        return nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (dialog_.TemplateAt(i).id == id)
            return controls_[i].widget;
    }
    return nullptr;
}

bool DialogView::Focusable(size_t index) const {
    const QWidget* w = controls_[index].widget;
    return ViewOf(dialog_.TemplateAt(index).kind).focusable && w != nullptr && w->isEnabled();
}

// The control that has the focus in the window the view's controls are in, or -1.
int DialogView::FocusedIndex() const {
    const auto live = std::find_if(controls_.begin(), controls_.end(),
                                   [](const Control& c) { return c.widget != nullptr; });
    if (live == controls_.end())
        return -1;
    const QWidget* focused = live->widget->window()->focusWidget();
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (focused != nullptr && controls_[i].widget == focused)
            return static_cast<int>(i);
    }
    return -1;
}

bool DialogView::FocusIndex(size_t index) {
    controls_[index].widget->setFocus(Qt::TabFocusReason);
    return true;
}

std::vector<size_t> DialogView::StopIndices(int focused) const {
    std::vector<size_t> stops;
    std::vector<int> groups;
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (!Focusable(i))
            continue;
        const int group = controls_[i].group;
        const auto seen = std::find(groups.begin(), groups.end(), group);
        if (seen == groups.end()) {
            groups.push_back(group);
            stops.push_back(i);
            continue;
        }
        size_t& stop = stops[static_cast<size_t>(seen - groups.begin())];
        const bool checkedRadio =
            dialog_.TemplateAt(i).kind == ControlKind::Radio && dialog_.StateAt(i).checked;
        if (static_cast<int>(i) == focused || (checkedRadio && static_cast<int>(stop) != focused))
            stop = i;
    }
    return stops;
}

std::vector<QWidget*> DialogView::TabStops() const {
    std::vector<QWidget*> widgets;
    for (const size_t i : StopIndices(FocusedIndex()))
        widgets.push_back(controls_[i].widget);
    return widgets;
}

bool DialogView::FocusFirst() {
    const std::vector<size_t> stops = StopIndices(-1);
    return !stops.empty() && FocusIndex(stops.front());
}

bool DialogView::MoveWithinGroup(bool forward) {
    const int focused = FocusedIndex();
    if (focused < 0)
        return false;
    std::vector<size_t> members;
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].group == controls_[static_cast<size_t>(focused)].group && Focusable(i))
            members.push_back(i);
    }
    const auto at = std::find(members.begin(), members.end(), static_cast<size_t>(focused));
    if (at == members.end())
        return false;
    const size_t n = members.size();
    const size_t position = static_cast<size_t>(at - members.begin());
    const size_t target = members[(position + (forward ? 1 : n - 1)) % n];
    FocusIndex(target);
    if (target != static_cast<size_t>(focused) &&
        dialog_.TemplateAt(target).kind == ControlKind::Radio) {
        static_cast<QAbstractButton*>(controls_[target].widget.data())->click();
    }
    return true;
}

bool DialogView::ClickMnemonic(QChar letter) {
    for (size_t i = 0; i < controls_.size(); ++i) {
        auto* button = qobject_cast<QAbstractButton*>(controls_[i].widget);
        if (button == nullptr || !Focusable(i) || !HasMnemonic(button->text(), letter))
            continue;
        // click() runs the command at once, so the focus is moved beforehand. When several buttons
        // share a letter, the first focusable one in template order gets it.
        FocusIndex(i);
        button->click();
        return true;
    }
    return false;
}

}  // namespace kelvora
