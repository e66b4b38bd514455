// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drafting.h"

#include <QLineF>
#include <QList>
#include <cmath>

namespace picgen {

// Draws the strokes and fills of a technical drawing. Dashed and centre lines share one pattern
// walker, which strokes with the painter's current pen, so callers set that first. Hatching brings
// its own pen and restores the painter afterwards; arrowheads are filled and need no pen.
QPen OutlinePen() {
    QPen pen(Qt::black, kThick, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    return pen;
}

QPen ThinPen() {
    return QPen(Qt::black, kThin, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void PatternLine(QPainter& painter, QPointF a, QPointF b, std::initializer_list<double> pattern) {
    const QLineF line(a, b);
    const double length = line.length();
    const QList<double> steps(pattern);
    double at = 0;
    // An even count of steps keeps dashes on even indices after the wrap. With {4, 2} and length
    // 9, dashes run from 0 to 4 and 6 to 9; length zero draws nothing.
    for (qsizetype i = 0; at < length; i = (i + 1) % steps.size()) {
        const double end = std::min(at + steps[i], length);
        if (i % 2 == 0) {
            painter.drawLine(line.pointAt(at / length), line.pointAt(end / length));
        }
        at = end;
    }
}

void DashedLine(QPainter& painter, QPointF a, QPointF b) {
    PatternLine(painter, a, b, {4, 2});
}

void CentreLine(QPainter& painter, QPointF a, QPointF b) {
    PatternLine(painter, a, b, {13, 2, 1, 2});
}

void Arrowhead(QPainter& painter, QPointF tip, QPointF direction) {
    constexpr double kLength = 6.0;
    constexpr double kHalfWidth = 1.7;
    // Normalising keeps the head's size independent of the length of `direction`, which must not
    // be zero.
    const double norm = std::hypot(direction.x(), direction.y());
    const QPointF along = direction / norm;
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * kLength;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(base + across * kHalfWidth);
    head.lineTo(base - across * kHalfWidth);
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
}

void Hatch(QPainter& painter, const QPainterPath& region, double spacing) {
    painter.save();
    painter.setClipPath(region, Qt::IntersectClip);
    painter.setPen(ThinPen());
    const QRectF box = region.boundingRect();
    // Lines x + y = c, rising to the right; c runs over every value that meets the box.
    const double from = std::floor((box.left() + box.top()) / spacing) * spacing;
    // Starting at a multiple of the spacing (left + top = 7, spacing 3: start at 6) lines up the
    // hatching of neighbouring regions.
    for (double c = from; c <= box.right() + box.bottom() + spacing; c += spacing) {
        painter.drawLine(QPointF(c - box.top() + 1, box.top() - 1),
                         QPointF(c - box.bottom() - 1, box.bottom() + 1));
    }
    painter.restore();
}

}  // namespace picgen
