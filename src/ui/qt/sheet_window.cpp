/*
 * Sends the Cancel button, the close box and Escape through one Cancel(), which tells the sheet
 * first and then calls `closed_`. The window itself stays up until
 * QtFrontEnd::PropertySheetDestroyed hides it and has it deleted.
 */
#include "ui/qt/sheet_window.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/property_sheet.h"
#include "ui/qt/qt_text.h"

namespace kelvora {

SheetWindow::SheetWindow(PropertySheet& sheet, std::function<void()> closed)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      sheet_(sheet),
      closed_(std::move(closed)) {
    setWindowTitle(ProgramText(kSheetTitle));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { Cancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
}

void SheetWindow::Cancel() {
    sheet_.Cancel();
    if (closed_)
        closed_();
}

void SheetWindow::closeEvent(QCloseEvent* event) {
    event->ignore();  // the message loop destroys the closed sheet's window
    Cancel();
}

void SheetWindow::reject() {
    // QDialog's own reject() is not called, as it would hide the window at once.
    Cancel();
}

}  // namespace kelvora
