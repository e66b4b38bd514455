// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures compiled into the program: file format, size, colour rules, and the transparent
// colour of the glyphs.
#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

namespace {

QString Resource(const QString& name) {
    return QStringLiteral(":/pictures/") + name;
}

QString Double(const QString& name) {
    return QString(name).replace(QStringLiteral(".bmp"), QStringLiteral("@2x.bmp"));
}

// The fields of a Windows bitmap's headers that decide how its bytes are read.
struct BmpHeader {
    qint32 width = 0;
    qint32 height = 0;  // positive: rows bottom-up
    int bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 colours = 0;
    bool sizesAgree = false;  // file size field, pixel offset and row padding fit the data
};

BmpHeader ReadHeader(const QByteArray& bytes) {
    BmpHeader header;
    if (bytes.size() < 54 || !bytes.startsWith("BM")) {
        return header;
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 fileSize = qFromLittleEndian<quint32>(data + 2);
    const quint32 offset = qFromLittleEndian<quint32>(data + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(data + 14);
    header.width = qFromLittleEndian<qint32>(data + 18);
    header.height = qFromLittleEndian<qint32>(data + 22);
    const quint16 planes = qFromLittleEndian<quint16>(data + 26);
    header.bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
    header.compression = qFromLittleEndian<quint32>(data + 30);
    header.colours = qFromLittleEndian<quint32>(data + 46);
    const qint64 stride = (qint64{header.width} * header.bitsPerPixel + 31) / 32 * 4;
    const quint32 paletteEntries =
        header.bitsPerPixel <= 8 ? (header.colours ? header.colours : 1u << header.bitsPerPixel)
                                 : 0;
    header.sizesAgree = infoSize == 40 && planes == 1 && fileSize == bytes.size() &&
                        offset == 54 + 4 * paletteEntries &&
                        offset + stride * header.height == bytes.size();
    return header;
}

QByteArray Contents(const QString& name) {
    QFile file(Resource(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name with its size at 1x; all of them have a @2x twin.
const QList<std::pair<QString, QSize>> kPictures = {
    {QStringLiteral("Image1.bmp"), {153, 42}}, {QStringLiteral("Image2.bmp"), {248, 86}},
    {QStringLiteral("Image3.bmp"), {79, 42}},  {QStringLiteral("Image4.bmp"), {446, 61}},
    {QStringLiteral("FlagUK.bmp"), {34, 17}},  {QStringLiteral("FlagDE.bmp"), {34, 17}},
    {QStringLiteral("FlagUS.bmp"), {34, 17}},  {QStringLiteral("Calculator.bmp"), {20, 21}},
    {QStringLiteral("Logo.bmp"), {250, 46}},
};

QRgb BottomLeft(const QImage& image) {
    return image.pixel(0, image.height() - 1) & RGB_MASK;
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void format_data();
    void format();
    void mainWindowPictures_data();
    void mainWindowPictures();
    void sectionModulusCoversBlankRows();
    void flags_data();
    void flags();
    void calculator_data();
    void calculator();
    void logo_data();
    void logo();
    void icon();
};

// Linking the library is enough to register the pictures.
void TestPictures::initTestCase() {
    QVERIFY(QFile::exists(Resource(QStringLiteral("Image2.bmp"))));
}

void TestPictures::format_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bits");
    for (const auto& [name, size] : kPictures) {
        QTest::newRow(qPrintable(name)) << name << size << 24;
        QTest::newRow(qPrintable(Double(name))) << Double(name) << size * 2 << 24;
    }
    QTest::newRow("Icon.bmp") << QStringLiteral("Icon.bmp") << QSize(32, 32) << 4;
}

// Uncompressed, bottom-up, of the stated size and depth, and readable by Qt.
void TestPictures::format() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, bits);
    const QByteArray bytes = Contents(name);
    QVERIFY2(!bytes.isEmpty(), qPrintable(name + QStringLiteral(" is not among the resources")));
    const BmpHeader header = ReadHeader(bytes);
    QCOMPARE(QSize(header.width, header.height), size);
    QCOMPARE(header.bitsPerPixel, bits);
    QCOMPARE(header.compression, 0u);  // BI_RGB
    QVERIFY(header.sizesAgree);
    const QImage image = QImage::fromData(bytes, "BMP");
    QCOMPARE(image.size(), size);
}

void TestPictures::mainWindowPictures_data() {
    QTest::addColumn<QString>("name");
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("Image%1.bmp").arg(i);
        QTest::newRow(qPrintable(name)) << name;
        QTest::newRow(qPrintable(Double(name))) << Double(name);
    }
}

// Black drawing on white: only greys, white corners, and ink on a small part of the surface.
void TestPictures::mainWindowPictures() {
    QFETCH(QString, name);
    const QImage image = QImage(Resource(name)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    qsizetype ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) {
                QFAIL(qPrintable(QStringLiteral("coloured pixel at %1,%2").arg(x).arg(y)));
            }
            ink += qRed(pixel) < 128 ? 1 : 0;
        }
    }
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        QCOMPARE(image.pixel(corner) & RGB_MASK, 0xffffffu);
    }
    const qsizetype area = qsizetype{image.width()} * image.height();
    QVERIFY2(ink > area / 50 && ink < area / 4, qPrintable(QString::number(ink)));
}

// The section modulus picture lies over the torque picture's last two rows (the main window
// puts it 40 pixels lower, at the same left edge): nothing of the torque formula may be there.
void TestPictures::sectionModulusCoversBlankRows() {
    for (const int scale : {1, 2}) {
        const QString name =
            scale == 1 ? QStringLiteral("Image1.bmp") : QStringLiteral("Image1@2x.bmp");
        const QImage torque(Resource(name));
        QVERIFY(!torque.isNull());
        for (int y = 40 * scale; y < torque.height(); ++y) {
            for (int x = 0; x < 79 * scale; ++x) {
                QCOMPARE(torque.pixel(x, y) & RGB_MASK, 0xffffffu);
            }
        }
    }
}

void TestPictures::flags_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<QRgb>>("colours");  // colours the flag must show
    const QList<QRgb> uk = {0xffffff, 0xc8102e, 0x012169};
    const QList<QRgb> de = {0x000000, 0xdd0000, 0xffce00};
    const QList<QRgb> us = {0xffffff, 0xb22234, 0x3c3b6e};
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QStringLiteral(".bmp") : QStringLiteral("@2x.bmp");
        QTest::newRow(qPrintable(QStringLiteral("FlagUK") + suffix))
            << QStringLiteral("FlagUK") + suffix << scale << uk;
        QTest::newRow(qPrintable(QStringLiteral("FlagDE") + suffix))
            << QStringLiteral("FlagDE") + suffix << scale << de;
        QTest::newRow(qPrintable(QStringLiteral("FlagUS") + suffix))
            << QStringLiteral("FlagUS") + suffix << scale << us;
    }
}

// Pure green is the transparent colour: it frames the 30 x 15 flag, one pixel in from the left
// and top, and appears nowhere inside it.
void TestPictures::flags() {
    QFETCH(QString, name);
    QFETCH(int, scale);
    QFETCH(QList<QRgb>, colours);
    const QImage image(Resource(name));
    QVERIFY(!image.isNull());
    constexpr QRgb kGreen = 0x00ff00;
    QCOMPARE(BottomLeft(image), kGreen);
    const QRect flag(scale, scale, 30 * scale, 15 * scale);
    QList<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & RGB_MASK;
            if (flag.contains(x, y)) {
                QVERIFY2(pixel != kGreen,
                         qPrintable(QStringLiteral("transparent at %1,%2").arg(x).arg(y)));
                seen.append(pixel);
            } else {
                QVERIFY2(pixel == kGreen,
                         qPrintable(QStringLiteral("not transparent at %1,%2").arg(x).arg(y)));
            }
        }
    }
    for (const QRgb colour : colours) {
        QVERIFY2(seen.count(colour) >= 8 * scale * scale, qPrintable(QString::number(colour, 16)));
    }
}

void TestPictures::calculator_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("1x") << QStringLiteral("Calculator.bmp");
    QTest::newRow("2x") << QStringLiteral("Calculator@2x.bmp");
}

// White is the transparent colour, so the calculator itself (its white keys included) must not
// use it; the teal body and the dark blue shadow are there.
void TestPictures::calculator() {
    QFETCH(QString, name);
    const QImage image(Resource(name));
    QVERIFY(!image.isNull());
    QCOMPARE(BottomLeft(image), 0xffffffu);
    int white = 0;
    int teal = 0;
    int navy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & RGB_MASK;
            white += pixel == 0xffffff ? 1 : 0;
            teal += pixel == 0x008080 ? 1 : 0;
            navy += pixel == 0x000080 ? 1 : 0;
        }
    }
    const int area = image.width() * image.height();
    QVERIFY2(white > area / 5 && white < area / 2, qPrintable(QString::number(white)));
    QVERIFY(teal > area / 10);
    QVERIFY(navy > area / 20);
}

void TestPictures::logo_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("1x") << QStringLiteral("Logo.bmp");
    QTest::newRow("2x") << QStringLiteral("Logo@2x.bmp");
}

// The bottom-left pixel is the background: the whole border has that colour, and the mark
// covers a fair part of the inside.
void TestPictures::logo() {
    QFETCH(QString, name);
    const QImage image(Resource(name));
    QVERIFY(!image.isNull());
    const QRgb background = BottomLeft(image);
    int mark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & RGB_MASK;
            const bool border =
                x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            if (border) {
                QCOMPARE(pixel, background);
            }
            mark += pixel != background ? 1 : 0;
        }
    }
    QVERIFY2(mark > image.width() * image.height() / 10, qPrintable(QString::number(mark)));
}

// 16 colours, and the PNG is the same picture: equal where it is opaque, transparent only
// where the bitmap shows its white background.
void TestPictures::icon() {
    const QImage bmp(Resource(QStringLiteral("Icon.bmp")));
    QCOMPARE(bmp.size(), QSize(32, 32));
    QCOMPARE(bmp.colorCount(), 16);
    const QImage png(Resource(QStringLiteral("Icon.png")));
    QCOMPARE(png.size(), QSize(32, 32));
    QVERIFY(png.hasAlphaChannel());
    int transparent = 0;
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = png.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                QCOMPARE(bmp.pixel(x, y) & RGB_MASK, 0xffffffu);
                ++transparent;
            } else {
                QCOMPARE(qAlpha(pixel), 255);
                QCOMPARE(pixel & RGB_MASK, bmp.pixel(x, y) & RGB_MASK);
                ++opaque;
            }
        }
    }
    QVERIFY(transparent > 0);
    QVERIFY(opaque > 32 * 32 / 2);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
