// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the installed program from a test: directly, or through the emulator of a build for
// another processor (RAZ_PROGRAM_EMULATOR, its words separated by "|").
#pragma once

#include <QProcess>
#include <QStringList>

inline void StartInstalled(QProcess& process, const QStringList& arguments) {
    QStringList command = QStringLiteral(RAZ_PROGRAM_EMULATOR).split(u'|', Qt::SkipEmptyParts);
    command << QStringLiteral(RAZ_INSTALLED_PROGRAM) << arguments;
    const QString program = command.takeFirst();
    process.start(program, command);
}
