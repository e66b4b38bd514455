// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing a drawn window with its reference picture, with the tolerance that a different
// rasteriser (another CPU, an emulator) needs in the last bits of anti-aliased edges.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <algorithm>

// Per colour channel, what anti-aliasing on another rasteriser may change.
constexpr int kChannelTolerance = 24;
// The share of pixels that may differ by more: a few dozen in a window of 280 000, such as a text
// cursor caught in the other phase of its blinking. A wrong colour or face, a moved border or a
// missing text changes hundreds to thousands.
constexpr double kDifferingShare = 0.0002;

struct PictureComparison {
    bool sameSize = false;
    int differing = 0;  // pixels with a channel off by more than the tolerance
    int allowed = 0;
    int worst = 0;   // the largest channel difference
    QImage picture;  // the reference faded to grey; differing pixels magenta, pale within tolerance

    bool Passes() const { return sameSize && differing <= allowed; }
    QString Describe() const {
        return sameSize ? QStringLiteral("%1 pixels differ by more than %2 (at most %3 may)")
                              .arg(differing)
                              .arg(kChannelTolerance)
                              .arg(allowed)
                        : QStringLiteral("the sizes differ");
    }
};

inline PictureComparison ComparePictures(const QImage& drawn, const QImage& reference) {
    PictureComparison result;
    const QImage got = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage expected = reference.convertToFormat(QImage::Format_RGB32);
    result.sameSize = !expected.isNull() && got.size() == expected.size();
    if (!result.sameSize) {
        return result;
    }
    result.allowed = int(kDifferingShare * expected.width() * expected.height());
    result.picture = QImage(expected.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = got.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int difference = std::max(
                {qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
            result.worst = std::max(result.worst, difference);
            const int faded = 192 + qGray(b) / 4;
            if (difference > kChannelTolerance) {
                ++result.differing;
                result.picture.setPixel(x, y, qRgb(255, 0, 255));
            } else if (difference > 0) {
                result.picture.setPixel(x, y, qRgb(255, 170, 255));
            } else {
                result.picture.setPixel(x, y, qRgb(faded, faded, faded));
            }
        }
    }
    return result;
}

// Keeps what was drawn, and the comparison picture, for a look after a failed run: in
// RAZ_PICTURE_DIFF_DIR, else picture-diff/ in the working folder, which it returns.
inline QString SaveDifference(const QImage& got, const PictureComparison& comparison,
                              const QString& name) {
    const QDir folder(
        qEnvironmentVariable("RAZ_PICTURE_DIFF_DIR", QDir::current().filePath("picture-diff")));
    QDir().mkpath(folder.path());
    got.save(folder.filePath(name + QStringLiteral("-got.png")));
    if (comparison.sameSize) {
        comparison.picture.save(folder.filePath(name + QStringLiteral("-diff.png")));
    }
    return folder.path();
}
