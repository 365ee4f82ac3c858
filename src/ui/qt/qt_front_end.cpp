#include "ui/qt/qt_front_end.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "ui/qt/hidden_window_link.h"
#include "ui/qt/history_graph_view.h"
#include "ui/qt/main_window_view.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/sheet_window.h"
#include "ui/tray_menu.h"
#include "ui/tray_shell.h"

namespace kelvora {

// Closes a window whose handler may still be running: it goes once the Qt loop has
// finished the event in hand.
template <typename Window>
void QtFrontEnd::CloseLater(std::unique_ptr<Window>& window) {
    if (window == nullptr)
        return;
    window->hide();
    window->deleteLater();
    std::erase_if(closing_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    closing_.emplace_back(window.release());
}

void QtFrontEnd::ToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    front_ = &window;
}

QWidget* QtFrontEnd::FrontWindow() {
    if (front_ != view_.get() && front_ != sheetWindow_.get())
        front_ = nullptr;  // closed since
    if (front_ == nullptr)
        front_ = view_ != nullptr ? static_cast<QWidget*>(view_.get()) : sheetWindow_.get();
    return front_;
}

QtFrontEnd::QtFrontEnd(System& s, TrayView::Presence presence)
    : s_(s),
      tray_(presence),
      menu_([this](int command) {
          if (link_ != nullptr)
              link_->PostCommand(command);
      }),
      mainWindow_(*this) {
    tray_.SetClickHandler([this](QSystemTrayIcon::ActivationReason r) { OnTrayClick(r); });
}

QtFrontEnd::~QtFrontEnd() {
    for (const QPointer<QWidget>& window : closing_)
        delete window.data();
}

// The left button going down and the right button: the mouse messages the hidden
// window acts on. A double click's second press is neither.
void QtFrontEnd::OnTrayClick(QSystemTrayIcon::ActivationReason reason) {
    if (link_ == nullptr)
        return;
    if (reason == QSystemTrayIcon::Trigger)
        link_->TrayMessage(kMouseLeftButtonDown);
    else if (reason == QSystemTrayIcon::Context)
        link_->TrayMessage(kMouseRightButtonUp);
}

void QtFrontEnd::ShowTrayMenu(const MenuPopup& popup) {
    menu_.Popup(popup, QCursor::pos());
}

void QtFrontEnd::ShowHistoryGraph(const HistoryLogData& data, const std::string& note) {
    if (graph_ == nullptr)
        graph_ = std::make_unique<HistoryGraphView>();
    graph_->Draw(data, QString::fromStdString(note));
    ToFront(*graph_);
}

void QtFrontEnd::RedrawHistoryGraph(const HistoryLogData& data, const std::string& note) {
    if (graph_ != nullptr)
        graph_->Draw(data, QString::fromStdString(note));
}

// Closed with its close box, the window is only hidden; the next View Graph shows it
// again.
bool QtFrontEnd::HistoryGraphOpen() {
    return graph_ != nullptr && graph_->isVisible();
}

void QtFrontEnd::OpenMainWindow() {
    if (mainWindow_.IsOpen()) {
        if (view_ != nullptr)
            ToFront(*view_);
        return;
    }
    mainWindow_.Create(s_);
    view_ = std::make_unique<MainWindowView>(mainWindow_.Controls(),
                                             [this](int c) { OnMainWindowCommand(c); });
    view_->ShowAtCursor();
    front_ = view_.get();
}

void QtFrontEnd::RefreshMainWindow() {
    mainWindow_.Refresh(s_);
    DrawOrClose();
}

void QtFrontEnd::MainWindowCommand(int command) {
    mainWindow_.OnCommand(s_, command);
    DrawOrClose();
}

// A command from the window itself: what the model did may have posted messages
// (the Properties button, a warning the re-evaluation found).
void QtFrontEnd::OnMainWindowCommand(int command) {
    MainWindowCommand(command);
    MessagesWaiting();
}

void QtFrontEnd::DrawOrClose() {
    if (view_ == nullptr)
        return;
    if (mainWindow_.IsOpen()) {
        view_->Controls().Sync();
        return;
    }
    CloseLater(view_);
    // Without an icon in a notification area nothing would be left to reach the
    // program by: closing its window ends it, as Exit does.
    if (!tray_.Shown() && link_ != nullptr)
        link_->PostCommand(kCommandExit);
}

void QtFrontEnd::ShowPropertySheet(PropertySheet& sheet) {
    if (sheetWindow_ == nullptr)
        sheetWindow_ = std::make_unique<SheetWindow>(sheet, s_, [this] { MessagesWaiting(); });
    ToFront(*sheetWindow_);
}

bool QtFrontEnd::ChooseFile(const char* title, std::string& path) {
    if (replay_)
        return false;
    QFileDialog dialog(sheetWindow_.get(), ProgramText(title != nullptr ? title : ""));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("All files (*)"));
    // Every file, hidden ones too; the folder itself and its parent are the
    // toolbar's to reach, not entries of the list.
    dialog.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // A name that is no valid UTF-8 keeps its bytes.
    path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    return true;
}

void QtFrontEnd::PropertySheetDestroyed() {
    CloseLater(sheetWindow_);
}

void QtFrontEnd::MessagesWaiting() {
    if (link_ != nullptr)
        link_->MessagesWaiting();
}

}  // namespace kelvora
