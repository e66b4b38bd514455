// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog's logo: a torsion bar with a turning arrow in a blue square, and the
// program's name.
#include <QPainterPath>
#include <cmath>

#include "Picture.h"
#include "Text.h"

namespace picgen {

namespace {

const QColor kSteel(0x23, 0x41, 0x5f);
const QColor kAccent(0xe0, 0x7a, 0x1f);
const QColor kGrey(0x50, 0x5a, 0x64);

void DrawEmblem(QPainter& painter, const QRectF& box) {
    QPainterPath square;
    square.addRoundedRect(box, 6, 6);
    painter.fillPath(square, kSteel);

    const QPointF centre = box.center();
    // A turning arrow around the middle of the shaft, the torque that twists it: a ring seen
    // edge-on, its back half hidden behind the bar.
    const QRectF ring(centre.x() - 6, centre.y() - 12, 12, 24);
    const QPen arrowPen(kAccent, 2.6, Qt::SolidLine, Qt::FlatCap);
    QPainterPath back;
    back.arcMoveTo(ring, 90);
    back.arcTo(ring, 90, 180);
    painter.strokePath(back, arrowPen);

    // The bar: a shaft between two heads.
    painter.fillRect(QRectF(box.left() + 5, centre.y() - 7, 6, 14), Qt::white);
    painter.fillRect(QRectF(box.right() - 11, centre.y() - 7, 6, 14), Qt::white);
    painter.fillRect(QRectF(box.left() + 10, centre.y() - 2.5, box.width() - 20, 5), Qt::white);

    QPainterPath front;
    front.arcMoveTo(ring, 270);
    front.arcTo(ring, 270, 130);
    painter.strokePath(front, arrowPen);
    // Arrowhead at the front half's end, pointing on along the turn (anticlockwise).
    const double end = 40 * M_PI / 180;
    const QPointF tip = front.currentPosition();
    const QPointF along(-std::sin(end) * ring.width() / 2, -std::cos(end) * ring.height() / 2);
    const QPointF forward = along / std::hypot(along.x(), along.y());
    const QPointF side(-forward.y(), forward.x());
    QPainterPath head;
    head.moveTo(tip + forward * 5);
    head.lineTo(tip - forward * 1 + side * 3.8);
    head.lineTo(tip - forward * 1 - side * 3.8);
    head.closeSubpath();
    painter.fillPath(head, kAccent);
}

}  // namespace

void DrawLogo(QPainter& painter, int /*scale*/) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawEmblem(painter, QRectF(3, 3, 40, 40));

    TextLine name(25);
    name.Add(Face::SansBold, QStringLiteral("Razoriredorar"));
    QPainterPath namePath = name.Path().translated(54, 26);
    painter.fillPath(namePath, kSteel);

    painter.fillRect(QRectF(55, 31, name.Width() - 1, 1.5), kAccent);

    TextLine tagline(11);
    tagline.Add(Face::Sans, QStringLiteral("Torsionsstabfedern nach DIN 2091"));
    painter.fillPath(tagline.Path().translated(55, 42), kGrey);
}

}  // namespace picgen
