// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a real window manager (IceWM with its taskbar, on Xvfb), driven with
// real X input: where the frames of both windows are as the X server has them, before and
// after the user drags the main window, and Return and keypad Enter calculating. Runs under
// xvfb-run and with-window-manager.sh.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>

// Xlib's macros clash with Qt's names; it comes after Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#ifndef RAZ_PROGRAM
#error "RAZ_PROGRAM names the program under test"
#endif

namespace {

// Runs xdotool with `arguments`; its output, one word per line.
QStringList XDoTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The shown windows whose title is `title`; the program is the only one on this X server.
QStringList Shown(const QString& title) {
    return XDoTool(
        {"search", "--onlyvisible", "--name", u'^' + QRegularExpression::escape(title) + u'$'});
}

class TestWmSession : public QObject {
    Q_OBJECT

    Display* m_display = nullptr;
    QProcess m_program;

    // The outer frame of a window: its ancestor that is a child of the root window.
    QRect Frame(const QString& id) {
        Window window = id.toULong();
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(m_display, window, &root, &parent, &children, &count)) {
                return {};
            }
            XFree(children);
            if (parent == root) {
                break;
            }
            window = parent;
        }
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, window, &attributes);
        const int border = attributes.border_width;
        return QRect(attributes.x, attributes.y, attributes.width + 2 * border,
                     attributes.height + 2 * border);
    }

    // The root window's work area: the screen without the window manager's taskbar.
    QRect WorkArea() {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QRect area;
        if (XGetWindowProperty(m_display, DefaultRootWindow(m_display),
                               XInternAtom(m_display, "_NET_WORKAREA", False), 0, 4, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data && count >= 4) {
            const auto* values = reinterpret_cast<const long*>(data);
            area = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
        }
        XFree(data);
        return area;
    }

    // A window with this title, shown within five seconds.
    QString AwaitShown(const QString& title) {
        QStringList ids;
        static_cast<void>(QTest::qWaitFor([&] { return !(ids = Shown(title)).isEmpty(); }, 5000));
        return ids.isEmpty() ? QString() : ids.first();
    }

    // Drags a window by its title bar, as the user does with the mouse.
    void Drag(const QString& id, QPoint by) {
        const QRect frame = Frame(id);
        QPoint at(frame.center().x(), frame.top() + 10);
        XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        XDoTool({"mousedown", "1"});
        for (int step = 1; step <= 10; ++step) {
            const QPoint to = at + by * step / 10;
            XDoTool({"mousemove", "--sync", QString::number(to.x()), QString::number(to.y())});
        }
        XDoTool({"mouseup", "1"});
    }

    // Where a dialog of `size` centres over `owner`.
    static QPoint CentredOver(const QRect& owner, QSize size) {
        return {owner.x() + (owner.width() - size.width()) / 2,
                owner.y() + (owner.height() - size.height()) / 2};
    }

    // Saves a picture of the screen for the documentation when RAZ_SCREENSHOT_DIR names a
    // directory.
    static void Screenshot(const char* name) {
        const QString dir = qEnvironmentVariable("RAZ_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QProcess::execute(QStringLiteral("import"),
                              {"-window", "root", dir + u'/' + QLatin1String(name)});
        }
    }

private slots:
    void init() {
        m_display = XOpenDisplay(nullptr);
        QVERIFY2(m_display, "needs an X server (run under xvfb-run)");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        m_program.setProcessEnvironment(env);
        m_program.start(QStringLiteral(RAZ_PROGRAM), {});
        QVERIFY(m_program.waitForStarted());
    }

    void cleanup() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
        if (m_display) {
            XCloseDisplay(m_display);
            m_display = nullptr;
        }
    }

    void framesAreCentred() {
        const QString main = AwaitShown("Varn Razoriredorar");
        QVERIFY(!main.isEmpty());
        const QRect firstSeen = Frame(main);
        const QRect desk = WorkArea();
        QVERIFY2(desk.height() < DisplayHeight(m_display, DefaultScreen(m_display)),
                 "the taskbar takes its strip off the work area");

        // Centred on the work area by the outer frame, from the moment it is seen: no jump.
        QTest::qWait(700);
        const QRect frame = Frame(main);
        QCOMPARE(frame, firstSeen);
        QVERIFY2(frame.size() != QSize(518, 519), "the window manager framed the window");
        QVERIFY(qAbs(2 * frame.x() + frame.width() - (2 * desk.x() + desk.width())) <= 1);
        QVERIFY(qAbs(2 * frame.y() + frame.height() - (2 * desk.y() + desk.height())) <= 1);
        Screenshot("desktop-centred-main.png");

        // The user drags the main window; the About dialog opens centred over its new place.
        const QPoint by(-150, -45);
        Drag(main, by);
        QTRY_COMPARE(Frame(main).topLeft(), frame.topLeft() + by);
        const QRect moved = Frame(main);
        XDoTool({"key", "alt+h", "Return"});
        QString about = AwaitShown("About...");
        QVERIFY(!about.isEmpty());
        QTRY_COMPARE(Frame(about).topLeft(), CentredOver(moved, Frame(about).size()));
        Screenshot("desktop-centred-about.png");
        XDoTool({"key", "Return"});
        QTRY_VERIFY(Shown("About...").isEmpty());

        // Dragged to hang over the bottom-right corner: centring would put the dialog under
        // the taskbar and past the screen's edge; it stays inside the work area instead.
        Drag(main, QPoint(desk.right() - 250, desk.bottom() - 150) - moved.topLeft());
        QTRY_VERIFY(Frame(main).right() > desk.right());
        XDoTool({"key", "alt+h", "Return"});
        about = AwaitShown("About...");
        QVERIFY(!about.isEmpty());
        QTRY_COMPARE(Frame(about).bottomRight(), desk.bottomRight());
        XDoTool({"key", "Return"});
        QTRY_VERIFY(Shown("About...").isEmpty());

        // Alt+F4, which the window manager turns into a close request, ends the program.
        XDoTool({"key", "alt+F4"});
        QVERIFY(m_program.waitForFinished(10000));
        QCOMPARE(m_program.exitCode(), 0);
    }

    // Return and keypad Enter in an input field run the Calculate command. At start the fields
    // hold 0, so each run prompts for the length in a box titled "Hinweis!".
    void returnAndEnterCalculate() {
        const QString main = AwaitShown("Varn Razoriredorar");
        QVERIFY(!main.isEmpty());
        for (const char* key : {"Return", "KP_Enter"}) {
            XDoTool({"windowactivate", "--sync", main});
            XDoTool({"key", key});
            QVERIFY2(!AwaitShown("Hinweis!").isEmpty(), key);
            // The box's OK button takes Return and closes it; the main window stays.
            XDoTool({"key", "Return"});
            QTRY_VERIFY(Shown("Hinweis!").isEmpty());
            QCOMPARE(Shown("Varn Razoriredorar"), QStringList{main});
        }
    }
};

}  // namespace

QTEST_GUILESS_MAIN(TestWmSession)
#include "tst_wmsession.moc"
