// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the program loads, each with its size and the code that draws it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <vector>

namespace picgen {

struct Picture {
    QString name;          // file name without ".bmp"
    QSize size;            // pixels at the base resolution
    QColor background;     // the fill under the drawing, for glyphs also the transparent colour
    bool highDpi = false;  // also written at twice the size, as name@2x.bmp
    // Draws in base pixels; the painter is already scaled. `scale` lets a drawing that works
    // on the pixel grid (stars, keys) choose its detail.
    void (*draw)(QPainter& painter, int scale) = nullptr;
};

// Renders a picture at the given scale: scale 2 doubles every coordinate and line width.
QImage Render(const Picture& picture, int scale);

// Main window pictures.
void DrawBar(QPainter& painter, int scale);
void DrawTorqueFormula(QPainter& painter, int scale);
void DrawSectionModulus(QPainter& painter, int scale);
void DrawLegend(QPainter& painter, int scale);

// Button glyphs.
void DrawFlagUK(QPainter& painter, int scale);
void DrawFlagDE(QPainter& painter, int scale);
void DrawFlagUS(QPainter& painter, int scale);
void DrawCalculator(QPainter& painter, int scale);

// The About dialog's logo.
inline const QColor kLogoBackground{0xf0, 0xf0, 0xf0};
void DrawLogo(QPainter& painter, int scale);

// The program icon: 32 x 32 in the 16 standard colours of IconPalette(), drawn without
// anti-aliasing on the given background (white in the bitmap; the PNG leaves it transparent).
QImage DrawIcon(QColor background);
std::vector<QRgb> IconPalette();

std::vector<Picture> AllPictures();

}  // namespace picgen
