// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up pieces the entry wires together, kept apart from main() so tests can run them.
#pragma once

#include <QApplication>
#include <QObject>
#include <functional>

namespace app {

// The locale's decimal separator: the first character of its decimal symbol, "." when it
// gives none.
QChar ReadDecimalSeparator();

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
