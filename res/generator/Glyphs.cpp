// SPDX-License-Identifier: GPL-3.0-or-later
// Button glyphs: three flags on a transparent green frame and the pocket calculator.
#include <QPainterPath>
#include <cmath>

#include "Picture.h"

namespace picgen {

namespace {

// The flag covers 30 x 15 base pixels, one pixel in from the left and top edges.
const QRectF kFlagArea(1, 1, 30, 15);

// Rounds a rectangle given in the painter's coordinates to whole device pixels, so stripes and
// crosses stay sharp where the resolution allows.
QRectF Snapped(const QPainter& painter, const QRectF& rect) {
    const QTransform& toDevice = painter.worldTransform();
    const QRectF device = toDevice.mapRect(rect);
    const QRectF rounded(QPointF(std::round(device.left()), std::round(device.top())),
                         QPointF(std::round(device.right()), std::round(device.bottom())));
    return toDevice.inverted().mapRect(rounded);
}

// Sets up flag units: the flag is `width` x `height` units over the flag area, clipped to it.
void BeginFlag(QPainter& painter, double width, double height) {
    painter.setClipRect(kFlagArea);
    painter.translate(kFlagArea.topLeft());
    painter.scale(kFlagArea.width() / width, kFlagArea.height() / height);
    painter.setPen(Qt::NoPen);
}

}  // namespace

void DrawFlagUK(QPainter& painter, int /*scale*/) {
    // Units of the 60 x 30 construction sheet.
    const QColor blue(0x01, 0x21, 0x69);
    const QColor red(0xc8, 0x10, 0x2e);
    BeginFlag(painter, 60, 30);
    painter.fillRect(QRectF(0, 0, 60, 30), blue);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath diagonals;
    diagonals.moveTo(0, 0);
    diagonals.lineTo(60, 30);
    diagonals.moveTo(60, 0);
    diagonals.lineTo(0, 30);
    painter.strokePath(diagonals, QPen(Qt::white, 6, Qt::SolidLine, Qt::FlatCap));
    // The red saltire is counterchanged: in each quarter it runs along the side of its arm
    // that faces anticlockwise (as the flag is seen), so the broad white is above it at the
    // hoist.
    QPainterPath turn;
    turn.moveTo(30, 15);
    turn.lineTo(60, 15);
    turn.lineTo(60, 30);
    turn.closeSubpath();  // lower fly: above the diagonal
    turn.moveTo(30, 15);
    turn.lineTo(30, 30);
    turn.lineTo(0, 30);
    turn.closeSubpath();  // lower hoist: right of the diagonal
    turn.moveTo(30, 15);
    turn.lineTo(0, 15);
    turn.lineTo(0, 0);
    turn.closeSubpath();  // upper hoist: below the diagonal
    turn.moveTo(30, 15);
    turn.lineTo(30, 0);
    turn.lineTo(60, 0);
    turn.closeSubpath();  // upper fly: left of the diagonal
    painter.save();
    painter.setClipPath(turn, Qt::IntersectClip);
    painter.strokePath(diagonals, QPen(red, 4, Qt::SolidLine, Qt::FlatCap));
    painter.restore();
    // St George's cross with its white border, on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(Snapped(painter, QRectF(25, 0, 10, 30)), Qt::white);
    painter.fillRect(Snapped(painter, QRectF(0, 10, 60, 10)), Qt::white);
    painter.fillRect(Snapped(painter, QRectF(27, 0, 6, 30)), red);
    painter.fillRect(Snapped(painter, QRectF(0, 12, 60, 6)), red);
}

void DrawFlagDE(QPainter& painter, int /*scale*/) {
    BeginFlag(painter, 5, 3);
    painter.fillRect(Snapped(painter, QRectF(0, 0, 5, 1)), Qt::black);
    painter.fillRect(Snapped(painter, QRectF(0, 1, 5, 1)), QColor(0xdd, 0x00, 0x00));
    painter.fillRect(Snapped(painter, QRectF(0, 2, 5, 1)), QColor(0xff, 0xce, 0x00));
}

void DrawFlagUS(QPainter& painter, int scale) {
    const QColor red(0xb2, 0x22, 0x34);
    const QColor blue(0x3c, 0x3b, 0x6e);
    // Fifteen base pixels cannot hold thirteen equal stripes; fifteen stripes of one base pixel
    // keep them even and sharp. The canton covers the top eight (7/13 of the height would be
    // 8.08 pixels) and two fifths of the width.
    BeginFlag(painter, 30, 15);
    painter.fillRect(QRectF(0, 0, 30, 15), Qt::white);
    for (int stripe = 0; stripe < 15; stripe += 2) {
        painter.fillRect(QRectF(0, stripe, 30, 1), red);
    }
    const QRectF canton(0, 0, 12, 8);
    painter.fillRect(canton, blue);

    // Stars as single white device pixels. With room (2x and up) they follow the real pattern
    // of nine rows of six and five; at 1x a two-pixel quincunx gives the same impression.
    const QRect box = painter.worldTransform().mapRect(canton).toRect();
    painter.resetTransform();
    painter.setClipping(false);
    auto star = [&](int x, int y) {
        painter.fillRect(QRect(box.left() + x, box.top() + y, 1, 1), Qt::white);
    };
    if (scale >= 2) {
        for (int row = 1; row <= 9; ++row) {
            for (int column = 1; column <= 11; ++column) {
                if ((row + column) % 2 == 0) {
                    star(static_cast<int>(std::lround(column * box.width() / 12.0)),
                         static_cast<int>(std::lround(row * box.height() / 10.0)));
                }
            }
        }
    } else {
        const int rows = (box.height() - 1) / 2;
        const int top = (box.height() - (2 * rows - 1)) / 2;
        for (int row = 0; row < rows; ++row) {
            for (int x = 1 + row % 2; x < box.width() - 1; x += 2) {
                star(x, top + 2 * row);
            }
        }
    }
}

void DrawCalculator(QPainter& painter, int scale) {
    const QColor teal(0x00, 0x80, 0x80);
    const QColor lightTeal(0x40, 0xb0, 0xb0);
    const QColor navy(0x00, 0x00, 0x80);
    const QColor display(0xd8, 0xf0, 0xd0);
    const QColor keyWhite(0xf8, 0xf8, 0xf8);  // not pure white: that is the transparent colour
    const QColor keyBlack(0x10, 0x10, 0x10);
    const bool fine = scale >= 2;

    // Shadow edge right and below, then the body with a lighter rim at the top and left.
    painter.fillRect(QRectF(4, 2, 14, 19), navy);
    painter.fillRect(QRectF(3, 1, 14, 19), teal);
    painter.fillRect(QRectF(3, 1, 14, 1), lightTeal);
    painter.fillRect(QRectF(3, 1, 1, 19), lightTeal);

    // Display with a dark frame.
    painter.fillRect(QRectF(5, 3, 10, 4), navy);
    painter.fillRect(QRectF(6, 4, 8, 2), display);

    // Four rows of four keys: a black top row, white keys below with black operators on the
    // right. At 2x each key gets a shaded lower edge.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool black = row == 0 || column == 3;
            const QRectF key(5 + 3 * column, 8 + 3 * row, 2, 2);
            painter.fillRect(key, black ? keyBlack : keyWhite);
            if (fine) {
                const QRectF lower(key.left(), key.bottom() - 0.5, key.width(), 0.5);
                painter.fillRect(lower,
                                 black ? QColor(0x00, 0x00, 0x00) : QColor(0xb8, 0xc8, 0xc8));
            }
        }
    }
}

}  // namespace picgen
