// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of the start-up comparison: the least a Qt Widgets program of the
// main window's shape does, a 731 by 642 client area under a menu bar with
// one menu.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Start-up floor"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Exit"));
    auto* client = new QWidget;
    client->setFixedSize(731, 642);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
