// SPDX-License-Identifier: GPL-3.0-or-later
#include "Picture.h"

namespace picgen {

// Turns entries of the picture table into images. The image has no alpha channel, so the
// background is filled in before the entry's function draws over it. Drawings stay in base pixels
// because the painter is scaled first: 153 x 42 at scale 2 gives 306 x 84.
QImage Render(const Picture& picture, int scale) {
    QImage image(picture.size * scale, QImage::Format_RGB32);
    image.fill(picture.background);
    QPainter painter(&image);
    painter.scale(scale, scale);
    picture.draw(painter, scale);
    // Painting must finish before the image is handed out.
    painter.end();
    return image;
}

std::vector<Picture> AllPictures() {
    const QColor white(0xff, 0xff, 0xff);
    const QColor green(0x00, 0xff, 0x00);
    return {
        {QStringLiteral("Image1"), {153, 42}, white, true, DrawTorqueFormula},
        {QStringLiteral("Image2"), {248, 86}, white, true, DrawBar},
        {QStringLiteral("Image3"), {79, 42}, white, true, DrawSectionModulus},
        {QStringLiteral("Image4"), {446, 61}, white, true, DrawLegend},
        {QStringLiteral("FlagUK"), {34, 17}, green, true, DrawFlagUK},
        {QStringLiteral("FlagDE"), {34, 17}, green, true, DrawFlagDE},
        {QStringLiteral("FlagUS"), {34, 17}, green, true, DrawFlagUS},
        {QStringLiteral("Calculator"), {20, 21}, white, true, DrawCalculator},
        {QStringLiteral("Logo"), {250, 46}, kLogoBackground, true, DrawLogo},
    };
}

}  // namespace picgen
