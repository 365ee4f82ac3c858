/*
 * Asks the X server for the active window and its size, then has Qt name the screen under the
 * window's centre and its work area. Each request waits for its reply, and the replies are freed
 * here. Both sizes are given in X's pixels; Qt's scaled ones serve only to find the screen.
 */
#include "ui/qt/x11_desktop.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>

namespace kelvora {

namespace {

constexpr char kActiveWindow[] = "_NET_ACTIVE_WINDOW";

// Null unless Qt runs on its xcb platform. The connection belongs to Qt and must not be closed
// here.
xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    // The 1 asks for an existing atom only. If there is none yet, the result is 0 and the next
    // question looks it up again.
    const auto cookie = xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_window_t ActiveWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
    const auto cookie = xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    xcb_window_t window = xcb_window_t{XCB_WINDOW_NONE};
    // A missing property comes back with format 0 and no data, which leaves the window at none.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
    std::free(reply);
    return window;
}

}  // namespace

bool X11Desktop::FrontWindowAndWorkArea(PixelSize& frontWindow, PixelSize& workArea) {
    xcb_connection_t* c = Connection();
    if (c == nullptr)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr)
        return false;
    if (activeWindowAtom_ == 0)
        activeWindowAtom_ = Intern(c, kActiveWindow);
    const xcb_window_t active = ActiveWindow(c, screen->root, activeWindowAtom_);
    if (active == XCB_WINDOW_NONE)
        return false;
    // The window may close between these requests; a reply is then null and the answer is false.
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, active), nullptr);
    // The geometry's own position is relative to the parent, often a window manager's frame, so
    // the window's corner is translated to the root.
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, active, screen->root, 0, 0), nullptr);
    const bool known = geometry != nullptr && origin != nullptr;
    if (known) {
        frontWindow = {geometry->width, geometry->height};
        // The screens are measured in the desktop's scaled pixels, the window in X's.
        const QScreen* primary = QGuiApplication::primaryScreen();
        const qreal ratio = primary != nullptr ? primary->devicePixelRatio() : 1.0;
        // At ratio 2, a window 800 wide at x 1000 has its centre at (1000 + 400) / 2 = 700.
        const QPoint centre(static_cast<int>((origin->dst_x + geometry->width / 2) / ratio),
                            static_cast<int>((origin->dst_y + geometry->height / 2) / ratio));
        const QScreen* on = QGuiApplication::screenAt(centre);
        const QRect area = on != nullptr        ? on->availableGeometry()
                           : primary != nullptr ? primary->availableGeometry()
                                                : QRect();
        workArea = {static_cast<int>(area.width() * ratio),
                    static_cast<int>(area.height() * ratio)};
    }
    std::free(geometry);
    std::free(origin);
    // With no screen at all the area is empty, so its width of 0 means failure. frontWindow may
    // have been set by then.
    return known && workArea.width > 0;
}

}  // namespace kelvora
