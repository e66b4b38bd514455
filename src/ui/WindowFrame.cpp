// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFrame.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cmath>
#include <memory>

#if defined(RAZ_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace ui {

namespace {

// What the toolkit itself knows of the frame: the offscreen platform's fixed margins, a
// Wayland client's own decorations, or nothing yet.
QMargins KnownFrameMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

}  // namespace

#if defined(RAZ_HAVE_XCB) && QT_CONFIG(xcb)
namespace {

// A window manager that is slow to answer costs at most this much of the first showing.
constexpr int kAnswerTimeoutMs = 500;
constexpr unsigned long kPollIntervalUs = 250;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name) {
    return xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
}

xcb_atom_t Atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
    return xcb_get_property(connection, 0, window, property, type, 0, 1024);
}

// The 32-bit values of a property, empty when it is not set.
QList<quint32> Property(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                        xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    QList<quint32> values;
    if (reply && reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

}  // namespace

QMargins ExpectedFrameMargins(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return KnownFrameMargins(window);
    }
    xcb_connection_t* connection = x11->connection();
    const auto client = xcb_window_t(window->winId());
    // Every question goes out before the first answer is awaited: one round trip to the server
    // for all of them instead of one each.
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, client);
    const xcb_intern_atom_cookie_t checkCookie = AskAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_intern_atom_cookie_t supportedCookie = AskAtom(connection, "_NET_SUPPORTED");
    const xcb_intern_atom_cookie_t requestCookie =
        AskAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_intern_atom_cookie_t extentsCookie = AskAtom(connection, "_NET_FRAME_EXTENTS");
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, treeCookie, nullptr));
    const xcb_atom_t check = Atom(connection, checkCookie);
    const xcb_atom_t supported = Atom(connection, supportedCookie);
    const xcb_atom_t request = Atom(connection, requestCookie);
    const xcb_atom_t extents = Atom(connection, extentsCookie);
    if (!tree) {
        return KnownFrameMargins(window);
    }
    const xcb_window_t root = tree->root;
    // Only a running window manager that offers the request answers it.
    const xcb_get_property_cookie_t managerCookie =
        AskProperty(connection, root, check, XCB_ATOM_WINDOW);
    const xcb_get_property_cookie_t offeredCookie =
        AskProperty(connection, root, supported, XCB_ATOM_ATOM);
    const bool managed = !Property(connection, managerCookie, XCB_ATOM_WINDOW).isEmpty();
    const bool offered = Property(connection, offeredCookie, XCB_ATOM_ATOM).contains(request);
    if (!managed || !offered) {
        return KnownFrameMargins(window);
    }
    // A value left from an earlier showing may be out of date: ask afresh.
    xcb_delete_property(connection, client, extents);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The manager answers by setting the property: left, right, top, bottom, in device pixels.
    // It answers within a fraction of a millisecond when idle, so the property is read often.
    const auto answer = [&] {
        return Property(connection, AskProperty(connection, client, extents, XCB_ATOM_CARDINAL),
                        XCB_ATOM_CARDINAL);
    };
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    QList<quint32> values;
    while ((values = answer()).size() < 4) {
        if (deadline.hasExpired()) {
            return KnownFrameMargins(window);
        }
        QThread::usleep(kPollIntervalUs);
    }
    const qreal ratio = window->devicePixelRatioF();
    const auto logical = [ratio](quint32 device) { return int(std::lround(device / ratio)); };
    return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
}
#else
QMargins ExpectedFrameMargins(QWidget* window) {
    return KnownFrameMargins(window);
}
#endif

void PlaceFrameAt(QWidget* window, QPoint frameTopLeft, const QMargins& frame) {
    if (QGuiApplication::platformName() != u"xcb") {
        // Offscreen the toolkit knows its frame; on Wayland the compositor places windows.
        window->move(frameTopLeft);
        return;
    }
    // The client area's own place, which every X11 window manager takes as given; a frame
    // position would need the frame already known to the toolkit.
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

}  // namespace ui
