// SPDX-License-Identifier: GPL-3.0-or-later
// Line types of a technical drawing: thick outlines, thin dimension and hatch lines, dashed and
// dash-dot lines, filled arrowheads.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <initializer_list>

namespace picgen {

// Visible outlines: two base pixels wide, so on whole coordinates they cover whole pixels.
constexpr double kThick = 2.0;
// Dimension, extension, hatch, centre and hidden lines: one pixel, best on half coordinates.
constexpr double kThin = 1.0;

QPen OutlinePen();
QPen ThinPen();

// Draws a line as a repeating sequence of dash and gap lengths (dash first), starting at a.
void PatternLine(QPainter& painter, QPointF a, QPointF b, std::initializer_list<double> pattern);
void DashedLine(QPainter& painter, QPointF a, QPointF b);
void CentreLine(QPainter& painter, QPointF a, QPointF b);

// A filled arrowhead whose tip touches `tip`, pointing along `direction`.
void Arrowhead(QPainter& painter, QPointF tip, QPointF direction);

// Thin 45-degree hatching over a region.
void Hatch(QPainter& painter, const QPainterPath& region, double spacing);

}  // namespace picgen
