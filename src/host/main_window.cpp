#include "host/main_window.h"

#include "host/menu_bar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>

namespace host {

MainWindow::MainWindow(toolkit::Window& window, toolkit::Application& app,
                       toolkit::PointerRouter& router, std::function<bool()> closeRequested)
    : client_(new ClientWidget(window, router)), closeRequested_(std::move(closeRequested)) {
    setWindowTitle(QString::fromStdString(window.caption()));
    // Close and minimize, but no maximize: the layout has one size only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMenuBar(buildMenuBar(window.menu, app, this));
    setCentralWidget(client_);
    // The window takes the size of menu bar and client area and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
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
