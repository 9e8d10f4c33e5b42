// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "host/client_widget.h"
#include "ui/application.h"
#include "ui/router.h"
#include "ui/window.h"

#include <QMainWindow>
#include <functional>

namespace host {

// The program's main window: the window's caption, its menu bar and its client
// area, at a fixed size. Closing it, by whatever way, asks `closeRequested`
// (which saves the painting and says whether the window may close) and, when
// it may, ends the program.
class MainWindow final : public QMainWindow {
public:
    MainWindow(ui::Window& window, ui::Application& app, ui::PointerRouter& router,
               std::function<bool()> closeRequested);
    // Starts from the client area as renderClientArea made it.
    MainWindow(ui::Window& window, ui::Application& app, ui::PointerRouter& router,
               std::function<bool()> closeRequested, graphics::Bitmap renderedClient);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    ClientWidget& client() { return *client_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ui::Window& window_;
    ClientWidget* client_;
    std::function<bool()> closeRequested_;
    bool closed_ = false;
};

} // namespace host
