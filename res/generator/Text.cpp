// SPDX-License-Identifier: GPL-3.0-or-later
#include "Text.h"

#include <QFile>
#include <array>
#include <cmath>
#include <stdexcept>

namespace picgen {

namespace {

// URW's base 35 fonts (Debian package fonts-urw-base35): a Times face for the formulas, a
// Helvetica face for the logo.
constexpr const char* kFontDir = "/usr/share/fonts/opentype/urw-base35/";
constexpr std::array<const char*, 4> kFontFiles = {"NimbusRoman-Regular.otf",
                                                   "NimbusRoman-Italic.otf",
                                                   "NimbusSans-Regular.otf", "NimbusSans-Bold.otf"};

std::array<QRawFont, 4>& Faces() {
    static std::array<QRawFont, 4> faces;
    return faces;
}

QRawFont FaceAt(Face face, double pixelSize) {
    QRawFont font = Faces().at(static_cast<size_t>(face));
    font.setPixelSize(pixelSize);
    return font;
}

// Outline and advance of a text; x advances by design metrics, without hinting or kerning, so
// the shapes scale exactly with the painter.
double AppendText(QPainterPath& path, const QRawFont& font, QPointF origin, const QString& text) {
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    double x = origin.x();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == 0) {
            throw std::runtime_error("a character is missing from the font: " + text.toStdString());
        }
        path.addPath(font.pathForGlyph(glyphs[i]).translated(x, origin.y()));
        x += advances[i].x();
    }
    return x - origin.x();
}

}  // namespace

void LoadFaces() {
    for (size_t i = 0; i < kFontFiles.size(); ++i) {
        const QString file = QString::fromLatin1(kFontDir) + QString::fromLatin1(kFontFiles[i]);
        if (!QFile::exists(file)) {
            throw std::runtime_error("font file missing: " + file.toStdString());
        }
        Faces()[i] = QRawFont(file, 64, QFont::PreferNoHinting);
        if (!Faces()[i].isValid()) {
            throw std::runtime_error("font file unreadable: " + file.toStdString());
        }
    }
}

double TextWidth(Face face, double pixelSize, const QString& text) {
    QPainterPath ignored;
    return AppendText(ignored, FaceAt(face, pixelSize), {}, text);
}

TextLine& TextLine::AddShifted(Face face, double size, double rise, const QString& text) {
    m_x += AppendText(m_path, FaceAt(face, size), QPointF(m_x, -rise), text);
    m_afterItalic = face == Face::Italic;
    return *this;
}

TextLine& TextLine::Add(Face face, const QString& text) {
    return AddShifted(face, m_size, 0, text);
}

TextLine& TextLine::Sub(const QString& text) {
    return AddShifted(Face::Roman, m_size * 0.68, -m_size * 0.22, text);
}

TextLine& TextLine::Sup(const QString& text) {
    m_x += m_size * (m_afterItalic ? 0.12 : 0.04);
    return AddShifted(Face::Roman, m_size * 0.68, m_size * 0.40, text);
}

TextLine& TextLine::Space(double ems) {
    m_x += ems * m_size;
    return *this;
}

TextLine& TextLine::Times() {
    Space(0.16);
    Add(Face::Roman, QStringLiteral("\u00b7"));
    return Space(0.16);
}

TextLine& TextLine::Equals() {
    Space(0.2);
    Add(Face::Roman, QStringLiteral("="));
    return Space(0.2);
}

void TextLine::Draw(QPainter& painter, QPointF baselineLeft) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath placed = m_path.translated(baselineLeft);
    painter.fillPath(placed, Qt::black);
    // Unhinted outlines come out pale at these sizes; a hairline of 0.3 device pixels around
    // them gives the weight that screen text has.
    const QTransform& toDevice = painter.worldTransform();
    const double deviceScale = std::hypot(toDevice.m11(), toDevice.m12());
    painter.strokePath(placed, QPen(Qt::black, 0.3 / deviceScale));
    painter.restore();
}

void TextLine::DrawCentred(QPainter& painter, double centreX, double baseline) const {
    Draw(painter, QPointF(centreX - m_x / 2, baseline));
}

void TextLine::DrawRight(QPainter& painter, double rightX, double baseline) const {
    Draw(painter, QPointF(rightX - m_x, baseline));
}

}  // namespace picgen
