#pragma once

#include "host/client_widget.h"
#include "toolkit/application.h"
#include "toolkit/router.h"
#include "toolkit/window.h"

#include <QMainWindow>
#include <functional>

namespace host {

// The program's main window: the window's caption, its menu bar and its client
// area, at a fixed size. Closing it, by whatever way, asks `closeRequested`
// (which saves the painting and says whether the window may close) and, when
// it may, ends the program.
class MainWindow final : public QMainWindow {
public:
    MainWindow(toolkit::Window& window, toolkit::Application& app, toolkit::PointerRouter& router,
               std::function<bool()> closeRequested);
    // Starts from the client area as renderClientArea made it.
    MainWindow(toolkit::Window& window, toolkit::Application& app, toolkit::PointerRouter& router,
               std::function<bool()> closeRequested, toolkit::Bitmap renderedClient);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    ClientWidget& client() { return *client_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    toolkit::Window& window_;
    ClientWidget* client_;
    std::function<bool()> closeRequested_;
    bool closed_ = false;
};

} // namespace host
