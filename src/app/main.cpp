// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMainWindow>

#include "FloatingPoint.h"

int main(int argc, char* argv[]) {
    calc::InitFloatingPoint();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Varn Razoriredorar"));
    window.show();
    return app.exec();
}
