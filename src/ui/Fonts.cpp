// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <cmath>

namespace ui {

namespace {

constexpr const char* kFontFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                      "/usr/share/wine/fonts/tahomabd.ttf"};
// Tahoma's hhea ascent and descent in font units per 2048-unit em.
constexpr double kAscent = 2049.0 / 2048.0;
constexpr double kDescent = 423.0 / 2048.0;

}  // namespace

void LoadFonts() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    for (const char* file : kFontFiles) {
        if (QFile::exists(QString::fromLatin1(file))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
}

QFont Tahoma(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

int TahomaLineHeight(int pixelSize) {
    return static_cast<int>(std::lround(kAscent * pixelSize) + std::lround(kDescent * pixelSize));
}

}  // namespace ui
