// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up pieces: the decimal separator from the user's locale, read again when the system
// announces a locale change, the last backstop against exceptions, and on Windows the standard
// streams a program was started without.
#include <QTemporaryFile>
#include <QTest>
#include <array>
#include <optional>
#include <stdexcept>
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

#include "GuiTestSupport.h"
#include "Startup.h"

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // The tests change the locale variables; each starts from the environment as it was, and
    // leaves it so for what runs after it.
    void init() {
        for (std::size_t i = 0; i < kLocaleVariables.size(); ++i) {
            const char* name = kLocaleVariables[i];
            m_saved[i] =
                qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        }
    }
    void cleanup() {
        for (std::size_t i = 0; i < kLocaleVariables.size(); ++i) {
            if (m_saved[i]) {
                qputenv(kLocaleVariables[i], *m_saved[i]);
            } else {
                qunsetenv(kLocaleVariables[i]);
            }
        }
    }

    // A parent that hands over no standard input or output leaves their handles empty; the
    // program then says the stream is closed when it reads or writes it.
    void streamsWithoutHandlesAreClosed() {
#ifdef Q_OS_WIN
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        QVERIFY(SetStdHandle(STD_INPUT_HANDLE, nullptr));
        QVERIFY(SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE));
        const cli::ClosedStreams without = app::ClaimStandardStreams();
        QVERIFY(SetStdHandle(STD_INPUT_HANDLE, input));
        QVERIFY(SetStdHandle(STD_OUTPUT_HANDLE, output));
        QVERIFY(without.input);
        QVERIFY(without.output);
        // A file in place of each: nothing closed.
        QTemporaryFile file;
        QVERIFY(file.open());
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
        QVERIFY(SetStdHandle(STD_INPUT_HANDLE, handle));
        QVERIFY(SetStdHandle(STD_OUTPUT_HANDLE, handle));
        const cli::ClosedStreams with = app::ClaimStandardStreams();
        QVERIFY(SetStdHandle(STD_INPUT_HANDLE, input));
        QVERIFY(SetStdHandle(STD_OUTPUT_HANDLE, output));
        QVERIFY(!with.input);
        QVERIFY(!with.output);
#else
        QSKIP("POSIX programs are tested with closed descriptors through the shell (tst_cli)");
#endif
    }

    void separatorFromTheLocale_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("LC_ALL German")
            << QByteArray("LC_ALL") << QByteArray("de_DE.UTF-8") << QChar(u',');
        QTest::newRow("LC_ALL English")
            << QByteArray("LC_ALL") << QByteArray("en_GB.UTF-8") << QChar(u'.');
        QTest::newRow("LC_NUMERIC French")
            << QByteArray("LC_NUMERIC") << QByteArray("fr_FR") << QChar(u',');
        QTest::newRow("LANG C") << QByteArray("LANG") << QByteArray("C") << QChar(u'.');
        // Arabic and Persian conventions write U+066B, the Arabic decimal separator.
        for (const char* locale : {"ar_EG.UTF-8", "fa_IR.UTF-8", "ps_AF.UTF-8", "ar_SA"}) {
            QTest::addRow("LC_ALL %s", locale)
                << QByteArray("LC_ALL") << QByteArray(locale) << QChar(0x066B);
        }
        // A name no locale has falls back to the C conventions.
        QTest::newRow("LC_ALL unknown")
            << QByteArray("LC_ALL") << QByteArray("xx_YY.UTF-8") << QChar(u'.');
    }
    void separatorFromTheLocale() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, locale);
        QFETCH(QChar, separator);
        for (const char* name : kLocaleVariables) {
            qunsetenv(name);
        }
        qputenv(variable.constData(), locale);
        QCOMPARE(app::ReadDecimalSeparator(), separator);
    }

    // A locale change while the program runs changes the separator without a restart.
    void localeChangeReadsAgain() {
        qputenv("LC_ALL", "de_DE.UTF-8");
        QChar current;
        app::LocaleWatcher watcher(qApp, [&](QChar separator) { current = separator; });
        QCOMPARE(current, QChar(u','));
        qputenv("LC_ALL", "en_US.UTF-8");
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(current, QChar(u'.'));
    }

    // An exception thrown where no handler boundary stands is shown, not fatal.
    void backstopShowsEscapedExceptions() {
        struct Thrower : QObject {
            bool event(QEvent*) override { throw std::runtime_error("boom"); }
        } thrower;
        ModalRecorder boxes;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(boxes.Texts(), QStringList{"Razoriredorar: boom."});
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    }

private:
    static constexpr std::array<const char*, 3> kLocaleVariables{"LC_ALL", "LC_NUMERIC", "LANG"};
    std::array<std::optional<QByteArray>, 3> m_saved;
};

int main(int argc, char* argv[]) {
    app::Application application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
