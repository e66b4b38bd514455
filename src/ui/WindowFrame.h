// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a top-level window by its outer frame before it is first seen. Under an X11 window
// manager the frame is only known once the manager has taken the window over, too late for
// placing it without a visible jump; the manager can be asked beforehand instead.
#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

namespace ui {

// The frame the window manager will put around the not yet shown `window`, in logical pixels.
// Asks an X11 window manager that offers it (_NET_REQUEST_FRAME_EXTENTS) and waits briefly for
// the answer; elsewhere what the toolkit knows already (none on a bare X server).
QMargins ExpectedFrameMargins(QWidget* window);

// Puts the not yet shown `window` where its outer frame, `frame` around its client area, has
// its top-left corner at `frameTopLeft`.
void PlaceFrameAt(QWidget* window, QPoint frameTopLeft, const QMargins& frame);

}  // namespace ui
