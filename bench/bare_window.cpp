// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the calculator is measured against: the least a Qt Widgets program of the same size
// can do. A main window with a menu bar and one line edit, built with the same flags and started
// with the same steps as the calculator: QApplication, show, activate, exec.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
    menu->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    auto* client = new QWidget(&window);
    // The calculator's client area.
    client->setFixedSize(518, 519);
    auto* edit = new QLineEdit(client);
    edit->setGeometry(8, 8, 121, 21);
    window.setCentralWidget(client);
    edit->setFocus();
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
