#include "ui/qt/x11_desktop.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>

namespace kelvora {

namespace {

constexpr char kActiveWindow[] = "_NET_ACTIVE_WINDOW";

xcb_connection_t* Connection() {
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The replies below take their errors along, so that a window that has just gone
// is no error for Qt to report.
xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_generic_error_t* error = nullptr;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, &error);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    std::free(error);
    return atom;
}

xcb_window_t ActiveWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
    const auto cookie = xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 1);
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, &error);
    xcb_window_t window = xcb_window_t{XCB_WINDOW_NONE};
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
    std::free(reply);
    std::free(error);
    return window;
}

// The events this program's connection asks of `window` now; false when the window
// is gone.
bool EventMask(xcb_connection_t* c, xcb_window_t window, uint32_t& mask) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error);
    const bool known = reply != nullptr;
    if (known)
        mask = reply->your_event_mask;
    std::free(reply);
    std::free(error);
    return known;
}

// Asks for `mask` of `window`'s events; a window that has gone meanwhile is no error.
void SetEventMask(xcb_connection_t* c, xcb_window_t window, uint32_t mask) {
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_discard_reply(c, cookie.sequence);
}

// Adds `bits` to the events asked of `window`, keeping those Qt asks for; true when
// they were not asked for before.
bool AddEvents(xcb_connection_t* c, xcb_window_t window, uint32_t bits) {
    uint32_t mask = 0;
    if (!EventMask(c, window, mask) || (mask & bits) == bits)
        return false;
    SetEventMask(c, window, mask | bits);
    return true;
}

}  // namespace

// The first question: the root window's property changes reach the filter from now
// on (Qt asks for them too; whatever else it asks for stays).
bool X11Desktop::Watch() {
    if (watching_)
        return true;
    xcb_connection_t* c = Connection();
    if (c == nullptr)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr)
        return false;
    root_ = screen->root;
    activeWindowAtom_ = Intern(c, kActiveWindow);
    QCoreApplication::instance()->installNativeEventFilter(this);
    AddEvents(c, root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
    watching_ = true;
    return true;
}

// Watches `window` for being resized, moved or destroyed, and the window watched
// before no longer, unless Qt asks for those events of it itself.
void X11Desktop::WatchActiveWindow(unsigned window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == active_)
        return;
    uint32_t mask = 0;
    if (addedMask_ && EventMask(c, active_, mask))
        SetEventMask(c, active_, mask & ~uint32_t{XCB_EVENT_MASK_STRUCTURE_NOTIFY});
    active_ = window;
    addedMask_ = window != XCB_WINDOW_NONE && AddEvents(c, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

// Reads the active window, then its size and place: each is watched before it is
// read, so that no change after the reading goes unseen.
void X11Desktop::LookAgain() {
    xcb_connection_t* c = Connection();
    stale_ = false;
    known_ = false;
    if (c == nullptr)
        return;
    const xcb_window_t active = ActiveWindow(c, root_, activeWindowAtom_);
    WatchActiveWindow(active);
    if (active == XCB_WINDOW_NONE)
        return;
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c, active);
    const xcb_translate_coordinates_cookie_t originAsked =
        xcb_translate_coordinates(c, active, root_, 0, 0);
    xcb_generic_error_t* geometryError = nullptr;
    xcb_generic_error_t* originError = nullptr;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, &geometryError);
    xcb_translate_coordinates_reply_t* origin =
        xcb_translate_coordinates_reply(c, originAsked, &originError);
    known_ = geometry != nullptr && origin != nullptr;
    if (known_) {
        front_ = {geometry->width, geometry->height};
        centre_ = QPoint(origin->dst_x + geometry->width / 2, origin->dst_y + geometry->height / 2);
    }
    std::free(geometry);
    std::free(origin);
    std::free(geometryError);
    std::free(originError);
}

bool X11Desktop::FrontWindowAndWorkArea(PixelSize& frontWindow, PixelSize& workArea) {
    if (!Watch())
        return false;
    if (stale_)
        LookAgain();
    if (!known_)
        return false;
    frontWindow = front_;
    // The screens are measured in the desktop's scaled pixels, the window in X's.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const qreal ratio = primary != nullptr ? primary->devicePixelRatio() : 1.0;
    const QPoint centre(static_cast<int>(centre_.x() / ratio),
                        static_cast<int>(centre_.y() / ratio));
    const QScreen* on = QGuiApplication::screenAt(centre);
    const QRect area = on != nullptr        ? on->availableGeometry()
                       : primary != nullptr ? primary->availableGeometry()
                                            : QRect();
    workArea = {static_cast<int>(area.width() * ratio), static_cast<int>(area.height() * ratio)};
    return workArea.width > 0;
}

bool X11Desktop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (stale_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = static_cast<const xcb_property_notify_event_t*>(message);
            stale_ = e->window == root_ && e->atom == activeWindowAtom_;
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            stale_ = static_cast<const xcb_configure_notify_event_t*>(message)->window == active_;
            break;
        case XCB_DESTROY_NOTIFY:
            stale_ = static_cast<const xcb_destroy_notify_event_t*>(message)->window == active_;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace kelvora
