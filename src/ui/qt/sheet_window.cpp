#include "ui/qt/sheet_window.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "system.h"
#include "ui/dialog_units.h"
#include "ui/icons.h"
#include "ui/qt/icon_images.h"
#include "ui/qt/qt_text.h"

namespace kelvora {

namespace {

// The size the window's icon is made at.
constexpr int kWindowIconSize = 32;

size_t Index(int position) {
    return static_cast<size_t>(position);
}

QPushButton* MakeButton(const char* text, QWidget& parent) {
    auto* button = new QPushButton(ProgramText(text), &parent);
    button->setAutoDefault(false);  // Enter is OK unless a push button has the focus
    return button;
}

// A page's body: as large as its template in the page font's dialog units.
QWidget* MakeBody(const PropertyPage& page) {
    auto* body = new QWidget;
    const DialogTemplate& t = page.Controls().Template();
    body->setFont(DialogFont(t));
    const DialogBaseUnits base = BaseUnitsOf(body->font());
    body->setFixedSize(HorizontalUnitsToPixels(t.width, base),
                       VerticalUnitsToPixels(t.height, base));
    return body;
}

}  // namespace

SheetWindow::SheetWindow(PropertySheet& sheet, System& s, std::function<void()> closed)
    : sheet_(sheet),
      s_(s),
      closed_(std::move(closed)),
      tabs_(new QTabWidget(this)),
      ok_(MakeButton("OK", *this)),
      cancel_(MakeButton("Cancel", *this)) {
    setWindowTitle(ProgramText(kSheetTitle));
    if (const RgbaIcon* icon = ProgramIcon(kWindowIconSize))
        setWindowIcon(QIcon(QPixmap::fromImage(RgbaIconImage(*icon))));
    setFont(DialogFont(sheet.Page(0).Controls().Template()));
    tabs_->setUsesScrollButtons(false);  // every page's tab in view
    for (int i = 0; i < kSheetPageCount; ++i) {
        bodies_[Index(i)] = MakeBody(sheet.Page(i));
        tabs_->addTab(bodies_[Index(i)], ProgramText(sheet.Page(i).Caption()));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
    OnTabShown(tabs_->currentIndex());
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { OnTabShown(i); });
}

SheetWindow::~SheetWindow() = default;

// The sheet shows the page (creating it when it is first shown), then its view is
// made from the page as created.
void SheetWindow::OnTabShown(int position) {
    if (picturing_ || position < 0)
        return;
    sheet_.ShowPage(s_, position);
    MakeView(position);
    SyncAll();
    // The arrow keys on the tabs go from page to page and stay there.
    DialogView* view = ViewAt(position);
    if (view != nullptr && !tabs_->tabBar()->hasFocus())
        view->FocusFirst();
}

void SheetWindow::MakeView(int position) {
    if (views_[Index(position)] != nullptr || !sheet_.Created(position))
        return;
    auto view = std::make_unique<DialogView>(*bodies_[Index(position)],
                                             sheet_.Page(position).Controls(), Handlers());
    // Controls made in a window already shown are shown by hand.
    for (size_t i = 0; i < view->Count(); ++i)
        view->WidgetAt(i)->show();
    TakeArrowKeys(*view);
    views_[Index(position)] = std::move(view);
}

// Every input reaches the sheet, which acts on the page shown; what the page's
// handlers changed is drawn in every view.
DialogHandlers SheetWindow::Handlers() {
    DialogHandlers h;
    h.command = [this](int id) {
        sheet_.Click(id);
        SyncAll();
    };
    h.spin = [this](int id, int step) {
        sheet_.Spin(s_, id, step);
        SyncAll();
    };
    h.type = [this](int id, std::string_view utf8) {
        sheet_.Type(id, utf8);
        SyncAll();
    };
    h.select = [this](int id, int item) {
        sheet_.Select(id, item);
        SyncAll();
    };
    return h;
}

void SheetWindow::SyncAll() {
    for (const std::unique_ptr<DialogView>& view : views_) {
        if (view != nullptr)
            view->Sync();
    }
}

void SheetWindow::ShowPage(int position) {
    tabs_->setCurrentIndex(position);
}

int SheetWindow::ShownPage() const {
    return tabs_->currentIndex();
}

DialogView* SheetWindow::ViewAt(int position) const {
    if (position < 0 || position >= kSheetPageCount)
        return nullptr;
    return views_[Index(position)].get();
}

SheetStep SheetWindow::Browse(int id, FileDialog& answer) {
    const SheetStep step = sheet_.Browse(id, answer);
    SyncAll();
    return step;
}

QImage SheetWindow::Picture(int position) {
    MakeView(position);
    const int shown = tabs_->currentIndex();
    picturing_ = true;
    tabs_->setCurrentIndex(position);
    const QImage picture = grab().toImage();
    tabs_->setCurrentIndex(shown);
    picturing_ = false;
    return picture;
}

std::vector<QWidget*> SheetWindow::WindowStops() const {
    return {ok_, cancel_, tabs_->tabBar()};
}

void SheetWindow::OnOk() {
    sheet_.Ok(s_);
    if (closed_)
        closed_();
}

void SheetWindow::OnCancel() {
    sheet_.Cancel();
    if (closed_)
        closed_();
}

}  // namespace kelvora
