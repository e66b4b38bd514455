// SPDX-License-Identifier: GPL-3.0-or-later
// Text set from glyph outlines of fixed font files, so no machine's font setup can change a pixel.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace picgen {

enum class Face { Roman, Italic, Sans, SansBold };

// Loads the font files; throws when one is missing, since any stand-in would change the pictures.
void LoadFaces();

// Width of a text in a face at a pixel size, from the unhinted design advances.
double TextWidth(Face face, double pixelSize, const QString& text);

// One line of text built piece by piece with its baseline at y = 0, left end at x = 0.
class TextLine {
public:
    explicit TextLine(double pixelSize) : m_size(pixelSize) { m_path.setFillRule(Qt::WindingFill); }

    TextLine& Add(Face face, const QString& text);
    TextLine& Roman(const QString& text) { return Add(Face::Roman, text); }
    TextLine& Italic(const QString& text) { return Add(Face::Italic, text); }
    // Small index, lowered below the baseline (the t of M_t).
    TextLine& Sub(const QString& text);
    // Small exponent, raised (the 4 of d^4, the 2 of mm^2).
    TextLine& Sup(const QString& text);
    // A gap in ems of the line's size.
    TextLine& Space(double ems);
    // A centred dot as multiplication sign, with its spacing.
    TextLine& Times();
    // A relation sign (=) with its spacing.
    TextLine& Equals();

    double Width() const { return m_x; }
    double Size() const { return m_size; }
    const QPainterPath& Path() const { return m_path; }

    // Paints the line black with its baseline's left end at the given point.
    void Draw(QPainter& painter, QPointF baselineLeft) const;
    void DrawCentred(QPainter& painter, double centreX, double baseline) const;
    void DrawRight(QPainter& painter, double rightX, double baseline) const;

private:
    TextLine& AddShifted(Face face, double size, double rise, const QString& text);

    double m_size;
    double m_x = 0;
    bool m_afterItalic = false;  // an exponent after a slanted letter needs room for its lean
    QPainterPath m_path;
};

}  // namespace picgen
