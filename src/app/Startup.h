// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up pieces the entry wires together, kept apart from main() so tests can run them.
#pragma once

#include <QApplication>
#include <QObject>
#include <QStringList>
#include <functional>

namespace app {

// The locale's decimal separator: the first character of its decimal symbol, "." when it
// gives none.
QChar ReadDecimalSeparator();

// Whether the window has somewhere to go: a display in the environment (DISPLAY,
// WAYLAND_DISPLAY), a platform chosen by QT_QPA_PLATFORM, or a -platform argument. Without one,
// the toolkit would abort before main() could say why.
bool DisplayGiven(const QStringList& arguments);

// The last backstop: an exception that escapes every handler boundary (one thrown inside Qt's
// own event handling) is shown in the failure box instead of aborting the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Reads the decimal separator again whenever the system announces a locale change.
class LocaleWatcher : public QObject {
public:
    LocaleWatcher(QObject* application, std::function<void(QChar)> apply);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QChar)> m_apply;
};

}  // namespace app
