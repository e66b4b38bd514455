// SPDX-License-Identifier: GPL-3.0-or-later
// The torsion bar in side view: two heads, curved tapers, a shaft broken in the middle, part
// sections through the centre holes, and the dimensions d and l.
#include <QPainterPath>

#include "Drafting.h"
#include "Picture.h"
#include "Text.h"

namespace picgen {

namespace {

// The axis lies on a half pixel so the thin centre line is sharp; radii end in .5 so the thick
// outlines land on whole pixels.
constexpr double kWidth = 248;
constexpr double kAxis = 31.5;
constexpr double kHeadRadius = 21.5;
constexpr double kShaftRadius = 11.5;
constexpr double kTaperRadius = 15.5;  // where the taper leaves the head's inner face
constexpr double kChamfer = 4;
constexpr double kEndFace = 6;  // left end face; the right one mirrors it
constexpr double kInnerFace = 40;
constexpr double kShaftStart = 58;  // the taper ends and the straight shaft begins
constexpr double kBreakLeft = 118;  // the right edge of the break mirrors it

double Mirror(double x) {
    return kWidth - x;
}
double Top(double radius) {
    return kAxis - radius;
}
double Bottom(double radius) {
    return kAxis + radius;
}

// One head with its taper and its half of the shaft, drawn for the left end; the right end is
// the same drawing mirrored.
void DrawHeadAndShaft(QPainter& painter) {
    const double top = Top(kHeadRadius);
    const double bottom = Bottom(kHeadRadius);
    painter.setPen(OutlinePen());
    QPainterPath head;
    // The outline around the head, end face to inner face, with the four chamfers.
    head.moveTo(kEndFace, top + kChamfer);
    head.lineTo(kEndFace + kChamfer, top);
    head.lineTo(kInnerFace - kChamfer, top);
    head.lineTo(kInnerFace, top + kChamfer);
    head.lineTo(kInnerFace, bottom - kChamfer);
    head.lineTo(kInnerFace - kChamfer, bottom);
    head.lineTo(kEndFace + kChamfer, bottom);
    head.lineTo(kEndFace, bottom - kChamfer);
    painter.drawPath(head);
    // The edges where the chamfers meet the cylinder.
    painter.drawLine(QPointF(kEndFace + kChamfer, top), QPointF(kEndFace + kChamfer, bottom));
    painter.drawLine(QPointF(kInnerFace - kChamfer, top), QPointF(kInnerFace - kChamfer, bottom));
    // Curved taper into the shaft and the shaft up to the break.
    for (const double sign : {-1.0, 1.0}) {
        QPainterPath taper;
        const double yTaper = kAxis + sign * kTaperRadius;
        const double yShaft = kAxis + sign * kShaftRadius;
        taper.moveTo(kInnerFace, yTaper);
        taper.cubicTo(kInnerFace + 6, yTaper - sign * 2.2, kInnerFace + 10, yShaft, kShaftStart,
                      yShaft);
        taper.lineTo(kBreakLeft, yShaft);
        painter.drawPath(taper);
    }
    // Dashed lines just inside the head's top and bottom edges.
    painter.setPen(ThinPen());
    for (const double y : {top + 3.5, bottom - 3.5}) {
        DashedLine(painter, QPointF(kEndFace + kChamfer + 1, y),
                   QPointF(kInnerFace - kChamfer - 1, y));
    }
    // Freehand break line across the shaft.
    QPainterPath edge;
    edge.moveTo(kBreakLeft, Top(kShaftRadius));
    edge.cubicTo(kBreakLeft - 5, kAxis - 4, kBreakLeft + 5, kAxis + 4, kBreakLeft,
                 Bottom(kShaftRadius));
    painter.drawPath(edge);
}

// The part section at an end face: a hatched area bounded by a freehand line, with the centre
// hole cut out. `hole` is the hole's outline, open at the end face.
void DrawPartSection(QPainter& painter, double depth, double reach, const QPainterPath& hole) {
    QPainterPath area;
    area.moveTo(kEndFace, kAxis - reach);
    area.cubicTo(kEndFace + depth * 0.8, kAxis - reach, kEndFace + depth, kAxis - reach * 0.45,
                 kEndFace + depth, kAxis);
    area.cubicTo(kEndFace + depth, kAxis + reach * 0.45, kEndFace + depth * 0.8, kAxis + reach,
                 kEndFace, kAxis + reach);
    area.closeSubpath();
    QPainterPath solid = area.subtracted(hole);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // White out whatever lies under the section, then hatch it.
    painter.fillPath(area, Qt::white);
    Hatch(painter, solid, 3);
    painter.setPen(ThinPen());
    QPainterPath freehand = area;
    painter.drawPath(freehand);
    painter.setPen(OutlinePen());
    painter.drawPath(hole);
    // The end face, open where the hole meets it.
    const double mouth = hole.boundingRect().height() / 2;
    const double faceTop = Top(kHeadRadius) + kChamfer;
    const double faceBottom = Bottom(kHeadRadius) - kChamfer;
    painter.drawLine(QPointF(kEndFace, faceTop), QPointF(kEndFace, kAxis - mouth));
    painter.drawLine(QPointF(kEndFace, kAxis + mouth), QPointF(kEndFace, faceBottom));
}

// Centre hole for the left end: a small cone (60 degrees).
QPainterPath ConicalHole() {
    constexpr double kMouth = 4.5;
    constexpr double kDepth = kMouth * 1.732;
    QPainterPath hole;
    hole.moveTo(kEndFace, kAxis - kMouth);
    hole.lineTo(kEndFace + kDepth, kAxis);
    hole.lineTo(kEndFace, kAxis + kMouth);
    return hole;
}

// Centre hole for the right end: a larger cone leading into a short cylindrical bore.
QPainterPath BoredHole() {
    constexpr double kMouth = 6.5;
    constexpr double kBore = 2.5;
    constexpr double kCone = (kMouth - kBore) * 1.732;
    constexpr double kBoreLength = 6;
    QPainterPath hole;
    hole.moveTo(kEndFace, kAxis - kMouth);
    hole.lineTo(kEndFace + kCone, kAxis - kBore);
    hole.lineTo(kEndFace + kCone + kBoreLength, kAxis - kBore);
    hole.lineTo(kEndFace + kCone + kBoreLength + 1.2, kAxis);
    hole.lineTo(kEndFace + kCone + kBoreLength, kAxis + kBore);
    hole.lineTo(kEndFace + kCone, kAxis + kBore);
    hole.lineTo(kEndFace, kAxis + kMouth);
    return hole;
}

}  // namespace

void DrawBar(QPainter& painter, int /*scale*/) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QTransform mirrored(-1, 0, 0, 1, kWidth, 0);

    DrawHeadAndShaft(painter);
    DrawPartSection(painter, 15, 11.5, ConicalHole());
    painter.save();
    painter.setTransform(mirrored, true);
    DrawHeadAndShaft(painter);
    DrawPartSection(painter, 21, 14.5, BoredHole());
    painter.restore();

    painter.setPen(ThinPen());
    CentreLine(painter, QPointF(1, kAxis), QPointF(kWidth - 1, kAxis));

    // Diameter d on the shaft, left of the break: arrowheads touch the outlines from inside.
    constexpr double kDx = 84.5;
    const double inTop = Top(kShaftRadius) + kThick / 2;
    const double inBottom = Bottom(kShaftRadius) - kThick / 2;
    painter.drawLine(QPointF(kDx, inTop + 3), QPointF(kDx, inBottom - 3));
    Arrowhead(painter, QPointF(kDx, inTop), QPointF(0, -1));
    Arrowhead(painter, QPointF(kDx, inBottom), QPointF(0, 1));
    TextLine(11.5).Italic(QStringLiteral("d")).Draw(painter, QPointF(kDx + 3, kAxis - 1.5));

    // Length l of the straight shaft, below it: extension lines and a dimension line.
    const double left = kShaftStart + 0.5;
    const double right = Mirror(left);
    constexpr double kExtTop = 45;
    constexpr double kExtBottom = 75;
    constexpr double kDimY = 71.5;
    painter.drawLine(QPointF(left, kExtTop), QPointF(left, kExtBottom));
    painter.drawLine(QPointF(right, kExtTop), QPointF(right, kExtBottom));
    painter.drawLine(QPointF(left + 3, kDimY), QPointF(right - 3, kDimY));
    Arrowhead(painter, QPointF(left, kDimY), QPointF(-1, 0));
    Arrowhead(painter, QPointF(right, kDimY), QPointF(1, 0));
    TextLine(13).Italic(QStringLiteral("l")).DrawCentred(painter, kWidth / 2, kDimY - 3);
}

}  // namespace picgen
