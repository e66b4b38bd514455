// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace app {

int StartWindowProgram(int& argc, char** argv, const QString& fileName) {
    QCoreApplication application(argc, argv);
    // Always the program beside this one, never one found through PATH or the arguments.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (!QProcess::startDetached(program, QCoreApplication::arguments().mid(1))) {
        std::fprintf(stderr, "razoriredorar: cannot start %s\n",
                     qUtf8Printable(QDir::toNativeSeparators(program)));
        return 1;
    }
    return 0;
}

#ifdef Q_OS_WIN
// Console code pages exist only on Windows.
Utf8Console::Utf8Console() {
    auto isConsole = [](DWORD handle) {
        DWORD mode = 0;
        return GetConsoleMode(GetStdHandle(handle), &mode) != 0;
    };
    const UINT current = GetConsoleOutputCP();
    if ((isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) && current != CP_UTF8 &&
        SetConsoleOutputCP(CP_UTF8)) {
        m_restore = current;
    }
}

Utf8Console::~Utf8Console() {
    if (m_restore != 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        SetConsoleOutputCP(m_restore);
    }
}
#else
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;
#endif

}  // namespace app
