// SPDX-License-Identifier: GPL-3.0-or-later
// The command line in a Windows console. A program is either a console program or a window
// program there: cmd and PowerShell wait for a console program, hand it their console and take
// its exit status, while a window program started from them returns the prompt at once and its
// output is lost. So the window program has a console companion beside it, the same entry built
// for the console (razoriredorar.com, found before razoriredorar.exe by the command search), which
// runs the command line itself and hands the window over to the window program.
#pragma once

#include <QString>

namespace app {

// Starts the window program named `fileName` from this program's own folder with this
// program's arguments, and returns 0 without waiting for it; 1, after one line on standard
// error, when it cannot be started.
int StartWindowProgram(int& argc, char** argv, const QString& fileName);

// While alive, a console on standard output or error shows the UTF-8 the command line writes (the
// umlauts of the German verdicts); the console's own code page is restored at the end, since
// it belongs to the shell. Does nothing elsewhere, or when the output goes to a file or pipe.
class Utf8Console {
public:
    Utf8Console();
    // Restores the code page on Windows; elsewhere there is nothing to restore.
    // NOLINTNEXTLINE(performance-trivially-destructible)
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    unsigned m_restore = 0;
};

}  // namespace app
