// SPDX-License-Identifier: GPL-3.0-or-later
// Writes Windows bitmaps byte for byte, so the committed files depend on the drawing alone.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace picgen {

// 24 bits per pixel, uncompressed, rows bottom-up and padded to four bytes.
QByteArray EncodeBmp24(const QImage& image, int pixelsPerMeter);

// 4 bits per pixel with the given 16-colour palette; every pixel of the image must be
// one of the palette's colours.
QByteArray EncodeBmp4(const QImage& image, const QList<QRgb>& palette, int pixelsPerMeter);

// A Windows icon file holding the given square images, each with its alpha channel: 32-bit
// bitmaps with their transparency mask below 256 pixels, PNG at 256.
QByteArray EncodeIco(const QList<QImage>& images);

}  // namespace picgen
