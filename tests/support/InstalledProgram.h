// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the installed program from a test, or the program that RAZ_TESTED_PROGRAM names when
// set (another build of it, such as one for another processor that runs through an emulator).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

inline void StartInstalled(QProcess& process, const QStringList& arguments) {
    process.start(qEnvironmentVariable("RAZ_TESTED_PROGRAM", QStringLiteral(RAZ_INSTALLED_PROGRAM)),
                  arguments);
}

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// Runs the installed program (or `program`, such as a shell that starts it) with no display in
// its environment and the given locale.
inline Run Start(const QStringList& arguments, const QByteArray& input = {},
                 const QString& locale = QStringLiteral("C.UTF-8"), const QString& display = {},
                 const QString& program = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_NUMERIC", "LANG"}) {
        environment.remove(QString::fromLatin1(variable));
    }
    environment.insert(QStringLiteral("LC_ALL"), locale);
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    process.setProcessEnvironment(environment);
    if (program.isEmpty()) {
        StartInstalled(process, arguments);
    } else {
        process.start(program, arguments);
    }
    if (!process.waitForStarted()) {
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.exitStatus(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}
