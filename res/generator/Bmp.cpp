// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bmp.h"

#include <QBuffer>
#include <stdexcept>

namespace picgen {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void PutU16(QByteArray& out, quint32 value) {
    out.append(static_cast<char>(value & 0xffu));
    out.append(static_cast<char>((value >> 8) & 0xffu));
}

void PutU32(QByteArray& out, quint32 value) {
    PutU16(out, value & 0xffffu);
    PutU16(out, value >> 16);
}

int RowStride(int width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void PutHeaders(QByteArray& out, const QImage& image, int bitsPerPixel, int paletteSize,
                int pixelsPerMeter) {
    const auto offset = static_cast<quint32>(kFileHeaderSize + kInfoHeaderSize + 4 * paletteSize);
    const auto imageSize =
        static_cast<quint32>(RowStride(image.width(), bitsPerPixel) * image.height());
    // BITMAPFILEHEADER
    out.append("BM");
    PutU32(out, offset + imageSize);
    PutU32(out, 0);
    PutU32(out, offset);
    // BITMAPINFOHEADER; a positive height means the rows run bottom-up.
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<quint32>(image.width()));
    PutU32(out, static_cast<quint32>(image.height()));
    PutU16(out, 1);
    PutU16(out, static_cast<quint32>(bitsPerPixel));
    PutU32(out, 0);  // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, static_cast<quint32>(pixelsPerMeter));
    PutU32(out, static_cast<quint32>(pixelsPerMeter));
    PutU32(out, static_cast<quint32>(paletteSize));
    PutU32(out, 0);
}

void PadRow(QByteArray& out, qsizetype rowStart, int stride) {
    while (out.size() - rowStart < stride) {
        out.append('\0');
    }
}

}  // namespace

QByteArray EncodeBmp24(const QImage& image, int pixelsPerMeter) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    PutHeaders(out, rgb, 24, 0, pixelsPerMeter);
    const int stride = RowStride(rgb.width(), 24);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const qsizetype rowStart = out.size();
        for (int x = 0; x < rgb.width(); ++x) {
            out.append(static_cast<char>(qBlue(line[x])));
            out.append(static_cast<char>(qGreen(line[x])));
            out.append(static_cast<char>(qRed(line[x])));
        }
        PadRow(out, rowStart, stride);
    }
    return out;
}

QByteArray EncodeBmp4(const QImage& image, const QList<QRgb>& palette, int pixelsPerMeter) {
    if (palette.size() != 16) {
        throw std::invalid_argument("a 4-bit bitmap needs exactly 16 colours");
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    PutHeaders(out, rgb, 4, 16, pixelsPerMeter);
    for (QRgb colour : palette) {
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    const int stride = RowStride(rgb.width(), 4);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const qsizetype rowStart = out.size();
        int packed = 0;
        for (int x = 0; x < rgb.width(); ++x) {
            const qsizetype index = palette.indexOf(line[x] | 0xff000000u);
            if (index < 0) {
                throw std::invalid_argument("a pixel outside the 16-colour palette");
            }
            // The left pixel of each pair goes into the high nibble.
            packed = (x % 2 == 0) ? static_cast<int>(index) << 4 : packed | static_cast<int>(index);
            if (x % 2 == 1 || x == rgb.width() - 1) {
                out.append(static_cast<char>(packed));
            }
        }
        PadRow(out, rowStart, stride);
    }
    return out;
}

namespace {

// The image as an icon resource stores it: a BITMAPINFOHEADER of twice the height (colour rows
// and mask rows), the colour rows bottom-up, then a 1-bit mask where 1 marks a transparent
// pixel, for programs that ignore the alpha channel.
QByteArray IconBitmap(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int maskStride = RowStride(argb.width(), 1);
    const auto colourSize = static_cast<quint32>(4 * argb.width() * argb.height());
    const auto maskSize = static_cast<quint32>(maskStride * argb.height());
    QByteArray out;
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<quint32>(argb.width()));
    PutU32(out, static_cast<quint32>(2 * argb.height()));
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, colourSize + maskSize);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            PutU32(out, line[x]);  // little-endian 0xAARRGGBB is the B, G, R, A byte order
        }
    }
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        const qsizetype rowStart = out.size();
        int packed = 0;
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0) {
                packed |= 0x80 >> (x % 8);
            }
            if (x % 8 == 7 || x == argb.width() - 1) {
                out.append(static_cast<char>(packed));
                packed = 0;
            }
        }
        PadRow(out, rowStart, maskStride);
    }
    return out;
}

QByteArray IconPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) {
        throw std::runtime_error("PNG encoding failed");
    }
    return bytes;
}

}  // namespace

QByteArray EncodeIco(const QList<QImage>& images) {
    constexpr int kDirectorySize = 6;
    constexpr int kEntrySize = 16;
    QList<QByteArray> data;
    for (const QImage& image : images) {
        if (image.width() != image.height() || image.width() < 1 || image.width() > 256) {
            throw std::invalid_argument("icon images are squares of 1 to 256 pixels");
        }
        data.append(image.width() == 256 ? IconPng(image) : IconBitmap(image));
    }
    // ICONDIR, then one ICONDIRENTRY per image, then the images in the same order.
    QByteArray out;
    PutU16(out, 0);
    PutU16(out, 1);  // icon, not cursor
    PutU16(out, static_cast<quint32>(images.size()));
    auto offset = static_cast<quint32>(kDirectorySize + kEntrySize * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const auto side = static_cast<quint32>(images[i].width() % 256);  // 0 stands for 256
        out.append(static_cast<char>(side));
        out.append(static_cast<char>(side));
        out.append('\0');  // no palette
        out.append('\0');
        PutU16(out, 1);   // planes
        PutU16(out, 32);  // bits per pixel
        PutU32(out, static_cast<quint32>(data[i].size()));
        PutU32(out, offset);
        offset += static_cast<quint32>(data[i].size());
    }
    for (const QByteArray& bytes : data) {
        out.append(bytes);
    }
    return out;
}

}  // namespace picgen
