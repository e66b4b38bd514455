// SPDX-License-Identifier: GPL-3.0-or-later
// The real program in a real X server: what the window manager and taskbar read from its
// window, what the screen shows of it, and a clean exit when the window is closed.
// Runs under xvfb-run.
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <memory>

#include "PictureCompare.h"

// Xlib's macros clash with Qt's names; it comes after Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// RAZ_PROGRAM names the program under test; the environment variable RAZ_TESTED_PROGRAM may name
// another build of it, such as one for another processor that runs through an emulator.
#ifndef RAZ_PROGRAM
#error "RAZ_PROGRAM names the program under test"
#endif
#ifndef RAZ_REFERENCE_DIR
#error "RAZ_REFERENCE_DIR names the folder of the reference pictures"
#endif

namespace {

QByteArray Property(Display* display, Window window, const char* name, Atom type) {
    Atom atom = XInternAtom(display, name, False);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QByteArray result;
    if (XGetWindowProperty(display, window, atom, 0, 1 << 20, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data) {
        result =
            QByteArray(reinterpret_cast<const char*>(data),
                       qsizetype(count) * (format == 32 ? qsizetype(sizeof(long)) : format / 8));
        XFree(data);
    }
    return result;
}

// The viewable top-level windows whose class is `className`.
QList<Window> ViewableWindows(Display* display, const char* className) {
    QList<Window> found;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) {
        return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XClassHint hint{};
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XGetClassHint(display, children[i], &hint)) {
            if (qstrcmp(hint.res_class, className) == 0) {
                found << children[i];
            }
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    XFree(children);
    return found;
}

// The screen's pixels in the window's area; a null image when the screenshot fails.
QImage Screenshot(Display* display, const XWindowAttributes& area) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                              unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap);
    if (!image) {
        return QImage();
    }
    QImage shown(area.width, area.height, QImage::Format_RGB32);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            shown.setPixel(x, y, QRgb(0xff000000u | (XGetPixel(image, x, y) & 0xffffffu)));
        }
    }
    XDestroyImage(image);
    return shown;
}

}  // namespace

class TestX11Session : public QObject {
    Q_OBJECT

private slots:
    void startShowAndClose() {
        Display* display = XOpenDisplay(nullptr);
        QVERIFY2(display, "needs an X server (run under xvfb-run)");
        const std::unique_ptr<Display, int (*)(Display*)> connection(display, XCloseDisplay);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("RAZ_TESTED_PROGRAM", QStringLiteral(RAZ_PROGRAM)), {});
        QVERIFY(program.waitForStarted());

        QList<Window> windows;
        QTRY_VERIFY_WITH_TIMEOUT(!(windows = ViewableWindows(display, "Razoriredorar")).isEmpty(),
                                 10000);
        QCOMPARE(windows.size(), 1);  // the About dialog stays hidden
        const Window window = windows.first();

        // The title bar says "Varn Razoriredorar"; the class, which docks and taskbars group
        // by and match with the desktop entry, is "Razoriredorar".
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        QCOMPARE(QString::fromUtf8(Property(display, window, "_NET_WM_NAME", utf8)),
                 "Varn Razoriredorar");
        XClassHint hint{};
        QVERIFY(XGetClassHint(display, window, &hint));
        QCOMPARE(QByteArray(hint.res_name), "razoriredorar");
        QCOMPARE(QByteArray(hint.res_class), "Razoriredorar");
        XFree(hint.res_name);
        XFree(hint.res_class);
        // The icon is there for taskbars to show.
        QVERIFY(!Property(display, window, "_NET_WM_ICON", XA_CARDINAL).isEmpty());
        // Fixed size: the size hints pin minimum and maximum together.
        XSizeHints hints{};
        long supplied = 0;
        QVERIFY(XGetWMNormalHints(display, window, &hints, &supplied));
        QVERIFY((hints.flags & PMinSize) && (hints.flags & PMaxSize));
        QCOMPARE(hints.min_width, hints.max_width);
        QCOMPARE(hints.min_height, hints.max_height);
        QCOMPARE(hints.min_width, 518);

        // What the X server shows of the window is the start-up picture of the window test, once
        // the program has painted (an emulated build takes seconds).
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        const QImage expected(QStringLiteral(RAZ_REFERENCE_DIR "/main-start-de.png"));
        QImage shown;
        PictureComparison comparison;
        QDeadlineTimer deadline(10000);
        do {
            QTest::qWait(100);
            shown = Screenshot(display, attributes);
            comparison = ComparePictures(shown, expected);
        } while (!comparison.Passes() && !deadline.hasExpired());
        if (!comparison.Passes()) {
            SaveDifference(shown, comparison, QStringLiteral("x11-main-start-de"));
        }
        QVERIFY2(comparison.Passes(), qPrintable(comparison.Describe()));
        // Centred on the screen.
        const int screenWidth = DisplayWidth(display, DefaultScreen(display));
        QVERIFY(qAbs(attributes.x + attributes.width / 2 - screenWidth / 2) <= 2);

        // Closing the window the way a window manager does ends the program with code 0.
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestX11Session)
#include "tst_x11session.moc"
