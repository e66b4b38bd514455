// SPDX-License-Identifier: GPL-3.0-or-later
// picgen: draws every picture of the program and writes them into one folder.
//   picgen <output folder> [name...]
// With names, only those pictures are written. The output depends only on this code, the font
// files and the Qt version: no clock, no system font setup, no random numbers.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "Bmp.h"
#include "Picture.h"
#include "Text.h"

namespace {

constexpr int kPixelsPerMeter = 3780;  // 96 dots per inch

void WriteFile(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    }
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw std::runtime_error("PNG encoding failed");
    }
    return bytes;
}

// The sizes Windows asks an icon file for, from the small title-bar icon to the large tiles.
// Whole multiples keep the pixels square and sharp; the others are smoothed down from the
// eightfold one, with the alpha premultiplied so transparent pixels lend no colour.
QList<QImage> IconSizes(const QImage& icon) {
    const QImage large = icon.scaled(8 * icon.width(), 8 * icon.height());
    const QImage premultiplied = large.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto smooth = [&](int side) {
        return premultiplied.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    };
    return {smooth(16), smooth(24), icon, smooth(48), icon.scaled(64, 64), large};
}

void WriteIcon(const QDir& dir) {
    const QImage icon = picgen::DrawIcon(Qt::white);
    const std::vector<QRgb> colours = picgen::IconPalette();
    WriteFile(
        dir, QStringLiteral("Icon.bmp"),
        picgen::EncodeBmp4(icon, QList<QRgb>(colours.begin(), colours.end()), kPixelsPerMeter));
    // The PNG is the same picture without its background: drawing it once more on a colour
    // outside the palette shows which pixels are background.
    const QColor marker(0x01, 0x02, 0x03);
    const QImage marked = picgen::DrawIcon(marker);
    QImage png = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            if (marked.pixel(x, y) == marker.rgb()) {
                png.setPixel(x, y, 0);
            }
        }
    }
    png.setDotsPerMeterX(kPixelsPerMeter);
    png.setDotsPerMeterY(kPixelsPerMeter);
    WriteFile(dir, QStringLiteral("Icon.png"), EncodePng(png));
    WriteFile(dir, QStringLiteral("Icon.ico"), picgen::EncodeIco(IconSizes(png)));
}

}  // namespace

int main(int argc, char** argv) {
    // Glyph outlines need a platform font database, not a screen; the same platform on every
    // machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: picgen <output folder> [name...]\n");
        return 2;
    }
    const QDir dir(args.takeFirst());
    if (!dir.exists()) {
        std::fprintf(stderr, "picgen: no such folder: %s\n", qPrintable(dir.path()));
        return 2;
    }
    try {
        picgen::LoadFaces();
        for (const picgen::Picture& picture : picgen::AllPictures()) {
            if (!args.isEmpty() && !args.contains(picture.name)) {
                continue;
            }
            WriteFile(dir, picture.name + QStringLiteral(".bmp"),
                      picgen::EncodeBmp24(picgen::Render(picture, 1), kPixelsPerMeter));
            if (picture.highDpi) {
                WriteFile(dir, picture.name + QStringLiteral("@2x.bmp"),
                          picgen::EncodeBmp24(picgen::Render(picture, 2), 2 * kPixelsPerMeter));
            }
        }
        if (args.isEmpty() || args.contains(QStringLiteral("Icon"))) {
            WriteIcon(dir);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
