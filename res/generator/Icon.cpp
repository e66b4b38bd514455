// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon, 32 x 32 in the 16 standard colours: a sheet of lined paper with a wrench and
// a pencil laid across it. Drawn pixel by pixel: each tool is a shape in its own coordinates
// (along its axis and across it), filled by a colour rule and outlined in black.
#include <QPointF>
#include <cmath>
#include <functional>
#include <optional>

#include "Picture.h"

namespace picgen {

namespace {

enum Colour : QRgb {
    kBlack = 0xff000000,
    kMaroon = 0xff800000,
    kGreen = 0xff008000,
    kOlive = 0xff808000,
    kNavy = 0xff000080,
    kPurple = 0xff800080,
    kTeal = 0xff008080,
    kSilver = 0xffc0c0c0,
    kGrey = 0xff808080,
    kRed = 0xffff0000,
    kLime = 0xff00ff00,
    kYellow = 0xffffff00,
    kBlue = 0xff0000ff,
    kFuchsia = 0xffff00ff,
    kAqua = 0xff00ffff,
    kWhite = 0xffffffff,
};

constexpr int kSize = 32;

// A shape gives the colour of the pixel whose centre is at p, or nothing outside it.
using Shape = std::function<std::optional<QRgb>(QPointF p)>;

// Fills a shape and draws a one-pixel black outline around it (pixels outside the shape that
// touch it along an edge).
void Stamp(QImage& image, const Shape& shape) {
    std::vector<std::optional<QRgb>> inside(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            inside[static_cast<size_t>(y * kSize + x)] = shape(QPointF(x + 0.5, y + 0.5));
        }
    }
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize &&
               inside[static_cast<size_t>(y * kSize + x)].has_value();
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (in(x, y)) {
                image.setPixel(x, y, *inside[static_cast<size_t>(y * kSize + x)]);
            } else if (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1)) {
                image.setPixel(x, y, kBlack);
            }
        }
    }
}

// Coordinates along a tool's axis from `origin` in direction `angle` (degrees, y down), and
// across it (positive to the axis's right-hand side on screen).
struct Axis {
    QPointF origin;
    double angle;
    double Along(QPointF p) const {
        const double a = angle * M_PI / 180;
        return (p.x() - origin.x()) * std::cos(a) + (p.y() - origin.y()) * std::sin(a);
    }
    double Across(QPointF p) const {
        const double a = angle * M_PI / 180;
        return -(p.x() - origin.x()) * std::sin(a) + (p.y() - origin.y()) * std::cos(a);
    }
};

void DrawSheet(QImage& image) {
    // The sheet's inside runs from (kLeft, kTop) to (kRight, kBottom), with a grey shadow to
    // the right and below.
    constexpr int kLeft = 4, kTop = 2, kRight = 25, kBottom = 28;
    for (int y = kTop + 1; y <= kBottom + 2; ++y) {
        image.setPixel(kRight + 2, y, kGrey);
    }
    for (int x = kLeft + 1; x <= kRight + 2; ++x) {
        image.setPixel(x, kBottom + 2, kGrey);
    }
    Stamp(image, [&](QPointF p) -> std::optional<QRgb> {
        const int x = static_cast<int>(p.x()), y = static_cast<int>(p.y());
        if (x < kLeft || x > kRight || y < kTop || y > kBottom) {
            return std::nullopt;
        }
        if (x == kLeft + 3) {
            return kRed;  // margin
        }
        if (y >= kTop + 4 && (y - kTop - 4) % 3 == 0) {
            return kBlue;  // ruling
        }
        return kWhite;
    });
}

void DrawWrench(QImage& image) {
    // Lying across the lower half of the sheet: the open jaw on the right, the handle ending
    // round on the left.
    const Axis axis{QPointF(24.5, 21.5), 195};
    constexpr double kHeadRadius = 6.0;
    constexpr double kJaw = 2.4;
    constexpr double kHandle = 1.9;
    constexpr double kLength = 20;
    Stamp(image, [&](QPointF p) -> std::optional<QRgb> {
        const double u = axis.Along(p);
        const double v = axis.Across(p);
        const bool head = std::hypot(u, v) <= kHeadRadius && !(u < 1.8 && std::abs(v) < kJaw);
        const bool handle = u >= 0 && u <= kLength && std::abs(v) <= kHandle;
        const bool end = std::hypot(u - kLength, v) <= kHandle + 0.6;
        if (!head && !handle && !end) {
            return std::nullopt;
        }
        // Light from above (across the axis, up is positive here): a white edge on the
        // handle's top, grey underneath and on the jaw's lower rim.
        if (handle && !head) {
            return v > 1.1 ? kWhite : v < -0.9 ? kGrey : kSilver;
        }
        return v < -3.2 ? kGrey : kSilver;
    });
}

void DrawPencil(QImage& image) {
    // From the eraser at the top right down to the point on the sheet at the bottom left.
    const Axis axis{QPointF(29.5, 2.5), 128};
    constexpr double kHalf = 2.3;
    constexpr double kLength = 27;
    constexpr double kCone = 7;
    constexpr double kLead = 2.5;
    Stamp(image, [&](QPointF p) -> std::optional<QRgb> {
        const double u = axis.Along(p);
        const double v = axis.Across(p);
        if (u < 0 || u > kLength) {
            return std::nullopt;
        }
        const double toTip = kLength - u;
        const double half = toTip < kCone ? kHalf * toTip / kCone + 0.3 : kHalf;
        if (std::abs(v) > half) {
            return std::nullopt;
        }
        if (toTip < kLead) {
            return kBlack;  // lead
        }
        if (toTip < kCone) {
            return kWhite;  // sharpened wood
        }
        if (u < 3) {
            return v > 0.8 ? kMaroon : kRed;  // eraser
        }
        if (u < 5.5) {
            return v > 0.8 ? kGrey : kSilver;  // ferrule
        }
        return v > 0.8 ? kOlive : kYellow;
    });
}

}  // namespace

std::vector<QRgb> IconPalette() {
    return {kBlack, kMaroon, kGreen, kOlive,  kNavy, kPurple,  kTeal, kSilver,
            kGrey,  kRed,    kLime,  kYellow, kBlue, kFuchsia, kAqua, kWhite};
}

QImage DrawIcon(QColor background) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(background);
    DrawSheet(image);
    DrawWrench(image);
    DrawPencil(image);
    return image;
}

}  // namespace picgen
