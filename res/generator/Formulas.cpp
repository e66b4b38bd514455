// SPDX-License-Identifier: GPL-3.0-or-later
// The formula sheet: torque, polar section modulus and the legend of symbols and units.
#include <QPainterPath>
#include <cmath>

#include "Picture.h"
#include "Text.h"

namespace picgen {

namespace {

constexpr double kFormulaSize = 14;
// The fraction bar lies on a half pixel: a one-pixel rule stays sharp.
constexpr double kBarY = 20.5;
constexpr double kBarGap = 2.5;  // between the bar and the ink above or below it

QString Greek(char16_t c) {
    return QString(QChar(c));
}
const QString kTau = Greek(u'\u03c4');
const QString kTheta = Greek(u'\u03d1');  // the script theta used for angles of twist
const QString kPi = Greek(u'\u03c0');

// Height of the middle of "=" above the baseline: the math axis, where the bar belongs.
double MathAxis(double size) {
    TextLine equals(size);
    equals.Roman(QStringLiteral("="));
    return -equals.Path().boundingRect().center().y();
}

// Draws `lead` (ending in "=") followed by a fraction, with the bar at kBarY and the lead text
// centred on it.
void DrawFraction(QPainter& painter, double left, const TextLine& lead, const TextLine& top,
                  const TextLine& bottom) {
    const double size = lead.Size();
    // Baselines on whole pixels keep the feet of the letters sharp.
    lead.Draw(painter, QPointF(left, std::round(kBarY + MathAxis(size))));

    const double overhang = 0.12 * size;
    const double barLeft = left + lead.Width() + 0.05 * size;
    const double barWidth = std::max(top.Width(), bottom.Width()) + 2 * overhang;
    const double centre = barLeft + barWidth / 2;
    top.DrawCentred(painter, centre,
                    std::floor(kBarY - kBarGap - top.Path().boundingRect().bottom()));
    bottom.DrawCentred(painter, centre,
                       std::ceil(kBarY + kBarGap - bottom.Path().boundingRect().top()));
    // A one-pixel rule, with its ends on whole pixels.
    painter.fillRect(QRectF(std::round(barLeft), kBarY - 0.5, std::round(barWidth), 1.0),
                     Qt::black);
}

}  // namespace

void DrawTorqueFormula(QPainter& painter, int /*scale*/) {
    TextLine lead(kFormulaSize);
    lead.Italic(QStringLiteral("M")).Sub(QStringLiteral("t")).Equals();
    lead.Italic(QStringLiteral("W")).Sub(QStringLiteral("p")).Times().Roman(kTau).Equals();
    TextLine top(kFormulaSize);
    top.Italic(QStringLiteral("G")).Times().Italic(QStringLiteral("d")).Sup(QStringLiteral("4"));
    top.Times().Roman(kTheta).Times().Roman(kPi);
    TextLine bottom(kFormulaSize);
    bottom.Italic(QStringLiteral("l")).Times().Roman(QStringLiteral("57,3"));
    bottom.Times().Roman(QStringLiteral("32"));
    DrawFraction(painter, 2, lead, top, bottom);
}

void DrawSectionModulus(QPainter& painter, int /*scale*/) {
    TextLine lead(kFormulaSize);
    lead.Italic(QStringLiteral("W")).Sub(QStringLiteral("p")).Equals();
    TextLine top(kFormulaSize);
    top.Roman(kPi).Times().Italic(QStringLiteral("d")).Sup(QStringLiteral("3"));
    TextLine bottom(kFormulaSize);
    bottom.Roman(QStringLiteral("16"));
    DrawFraction(painter, 2, lead, top, bottom);
}

void DrawLegend(QPainter& painter, int /*scale*/) {
    constexpr double kSize = 13;
    constexpr double kRows[] = {12, 27, 42, 57};
    // Each column: symbol, name, unit.
    struct Column {
        double symbol, name, unit;
    };
    constexpr Column kLeft{8, 34, 132};
    constexpr Column kRight{222, 248, 406};

    auto entry = [&](const Column& column, int row, TextLine symbol, const QString& name,
                     TextLine unit) {
        symbol.Draw(painter, QPointF(column.symbol, kRows[row]));
        TextLine(kSize).Roman(name).Draw(painter, QPointF(column.name, kRows[row]));
        unit.Draw(painter, QPointF(column.unit, kRows[row]));
    };
    auto sym = [&](const QString& text) { return TextLine(kSize).Italic(text); };
    auto roman = [&](const QString& text) { return TextLine(kSize).Roman(text); };
    auto withSub = [&](const QString& text, const QString& sub) {
        return TextLine(kSize).Italic(text).Sub(sub);
    };
    const QString mm = QStringLiteral("mm");
    const QString nmm = QStringLiteral("N/mm");

    entry(kLeft, 0, sym(QStringLiteral("d")), QStringLiteral("Stabdurchmesser"), roman(mm));
    entry(kLeft, 1, sym(QStringLiteral("G")), QStringLiteral("Schubmodul"),
          roman(nmm).Sup(QStringLiteral("2")));
    entry(kLeft, 2, sym(QStringLiteral("l")), QStringLiteral("Schaft"), roman(mm));
    entry(kLeft, 3, withSub(QStringLiteral("M"), QStringLiteral("t")),
          QStringLiteral("Torsionsmoment"), roman(QStringLiteral("N")).Times().Roman(mm));
    entry(kRight, 0, withSub(QStringLiteral("W"), QStringLiteral("p")),
          QStringLiteral("polares Widerstandsmoment"), roman(mm).Sup(QStringLiteral("3")));
    entry(kRight, 1, TextLine(kSize).Roman(kTheta),
          QStringLiteral("Verdrehwinkel (Winkelma\u00df)"), roman(QStringLiteral("\u00b0")));

    // Shear modulus of spring steel, with thin spaces in the numbers.
    sym(QStringLiteral("G")).Draw(painter, QPointF(kRight.symbol, kRows[2]));
    TextLine value(kSize);
    value.Roman(QStringLiteral("= 78")).Space(0.17).Roman(QStringLiteral("500 N/mm"));
    value.Sup(QStringLiteral("2"));
    value.Draw(painter, QPointF(kRight.name, kRows[2]));
    TextLine steel(kSize);
    steel.Roman(QStringLiteral("f\u00fcr Stahl nach DIN 17")).Space(0.17);
    steel.Roman(QStringLiteral("221"));
    steel.Draw(painter, QPointF(kRight.name, kRows[3]));
}

}  // namespace picgen
