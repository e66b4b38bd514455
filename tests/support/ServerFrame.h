// SPDX-License-Identifier: GPL-3.0-or-later
// Where a shown top-level window really is. Under X11 the toolkit's own idea of a window's
// frame can lag behind or differ from the X server's (a window manager's synthetic configure
// events), so placement is judged by the server: the window manager's frame window around the
// window, or the window itself when no manager frames it. Elsewhere (offscreen, Wayland) the
// toolkit's frame geometry is all there is.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

inline QRect ServerFrame(const QWidget* window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform offers the interface too, without a connection.
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        const auto free = [](void* p) { std::free(p); };
        // The ancestor that is a child of the root window is the outermost frame.
        auto outer = xcb_window_t(window->winId());
        for (;;) {
            const std::unique_ptr<xcb_query_tree_reply_t, decltype(free)> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, outer), nullptr), free);
            if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
                break;
            }
            outer = tree->parent;
        }
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(free)> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr), free);
        if (geometry) {
            const int border = geometry->border_width;
            const qreal ratio = window->devicePixelRatioF();
            return QRect(
                QPoint(geometry->x, geometry->y) / ratio,
                QSize(geometry->width + 2 * border, geometry->height + 2 * border) / ratio);
        }
    }
#endif
    return window->frameGeometry();
}
