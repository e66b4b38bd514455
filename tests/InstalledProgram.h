// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the installed program from a test, or the program that RAZ_TESTED_PROGRAM names when
// set (another build of it, such as one for another processor that runs through an emulator).
#pragma once

#include <QProcess>
#include <QStringList>

inline void StartInstalled(QProcess& process, const QStringList& arguments) {
    process.start(qEnvironmentVariable("RAZ_TESTED_PROGRAM", QStringLiteral(RAZ_INSTALLED_PROGRAM)),
                  arguments);
}
