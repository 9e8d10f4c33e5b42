// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/main_window.h"

#include "host/client_picture.h"
#include "host/menu_bar.h"
#include "host/plugin_folders.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>

namespace host {

MainWindow::MainWindow(ui::Window& window, ui::Application& app, ui::PointerRouter& router,
                       std::function<bool()> closeRequested)
    : MainWindow(window, app, router, std::move(closeRequested), renderClientArea(window)) {}

MainWindow::MainWindow(ui::Window& window, ui::Application& app, ui::PointerRouter& router,
                       std::function<bool()> closeRequested, graphics::Bitmap renderedClient)
    : window_(window), client_(new ClientWidget(window, router, std::move(renderedClient))),
      closeRequested_(std::move(closeRequested)) {
    setWindowTitle(QString::fromStdString(window.caption()));
    // Close and minimize, but no maximize: the layout has one size only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* bar = [&] {
        const PluginFoldersAside noImagePlugins;
        return new MenuBar(window.menu, app, this);
    }();
    setMenuBar(bar);
    window.setMenuListener([bar](const ui::MenuItem& item) { bar->follow(item); });
    setCentralWidget(client_);
    // The window takes the size of menu bar and client area and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() {
    window_.setMenuListener(nullptr);
}

void MainWindow::changeEvent(QEvent* event) {
    // Some title bars offer to maximize whatever the window asks for (Qt's own
    // on Wayland desktops that leave decorations to the program): the layout
    // has one size only, so the window stays as it is.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close path runs once: requests after a completed close (a session
    // ending, the event loop quitting) find nothing left to do. Qt itself turns
    // away a request made while this one runs.
    if (!closed_)
        closed_ = closeRequested_();
    event->setAccepted(closed_);
    // This is the main window: closing it ends the program, whatever other
    // windows are open.
    if (closed_)
        QCoreApplication::exit(0);
}

} // namespace host
