#include "ui/qt/qt_text.h"

#include "text/text_utf8.h"

namespace kelvora {

QString ProgramText(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

}  // namespace kelvora
