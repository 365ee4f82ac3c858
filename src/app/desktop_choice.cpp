#include "app/desktop_choice.h"

namespace kelvora {

namespace {

bool Set(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

// A command of its own, which never shows the tray by default; nor does the service,
// which has no front end but the console.
bool OtherCommand(const Options& o) {
    return o.help || o.version || o.listBoards || o.info || o.once ||
           o.simulateSeconds.has_value() || o.serve;
}

}  // namespace

DesktopUse ChooseDesktop(const Options& o, const char* display, const char* waylandDisplay) {
    if (!o.plotLog.empty())
        return DesktopUse::Plot;
    if (!o.renderDir.empty())
        return DesktopUse::Render;
    if (o.ui == Options::Ui::Tray)
        return DesktopUse::Tray;
    if (o.ui == Options::Ui::Default && !OtherCommand(o) && (Set(display) || Set(waylandDisplay)))
        return DesktopUse::Tray;
    return DesktopUse::None;
}

}  // namespace kelvora
