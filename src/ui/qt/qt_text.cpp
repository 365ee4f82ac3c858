#include "ui/qt/qt_text.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include "text/text_utf8.h"

namespace kelvora {

namespace {

// A control's text holds at most 255 bytes, each at most 3 bytes of UTF-8.
constexpr size_t kUtf8Room = 768;
constexpr size_t kUtf8PerByte = 3;

}  // namespace

QString ProgramText(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

bool ShowsProgramText(const QString& shown, std::string_view cp1252) {
    if (cp1252.size() * kUtf8PerByte > kUtf8Room)
        return shown == ProgramText(cp1252);
    char utf8[kUtf8Room];
    const size_t length = Cp1252ToUtf8Into(cp1252, utf8, sizeof utf8);
    return QAnyStringView::equal(shown, QUtf8StringView(utf8, static_cast<qsizetype>(length)));
}

}  // namespace kelvora
