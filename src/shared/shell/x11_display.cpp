#include "shared/shell/x11_display.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <xcb/xcb.h>

#include "platform/system.h"

namespace tickvane::shared {
namespace {

// Replies of xcb are the caller's to free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// The window that the property names on `window`, if it names one.
std::optional<xcb_window_t> WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

bool QtWouldUseX11() {
    if (const auto platform = platform::GetEnvironment("QT_QPA_PLATFORM"); platform && !platform->empty())
        return *platform == "xcb";
    if (const auto wayland = platform::GetEnvironment("WAYLAND_DISPLAY"); wayland && !wayland->empty()) return false;
    const auto session = platform::GetEnvironment("XDG_SESSION_TYPE");
    return !session || *session != "wayland";
}

bool X11DisplayOpens() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

bool WindowManagerRuns() {
    // Only the X platform has a window manager to ask; the offscreen one may answer as X11 with no connection.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QStringLiteral("xcb")) return true;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return true;
    // A window manager names a window of its own on the root, which names itself the same way; a name left by one
    // that has ended points nowhere.
    constexpr std::string_view kCheck = "_NET_SUPPORTING_WM_CHECK";
    const ReplyPointer<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, kCheck.size(), kCheck.data()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return false;
    const auto manager = WindowProperty(connection, screen->root, atom->atom);
    return manager && WindowProperty(connection, *manager, atom->atom) == manager;
}

}  // namespace tickvane::shared
