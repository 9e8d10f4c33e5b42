// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/access_input.h"
#include "host/client_widget.h"

#include <QObject>
#include <QRect>
#include <QTimer>

class QKeyEvent;
class QPainter;

namespace host {

// The Access menu's modes in the running window: reads their settings at
// start and writes them as they change, times the dwells (a timer runs only
// while one is under way), takes the keys that move the pointer, ends an open
// line when the window loses focus, and draws over the client area, never into
// it, the dwell's progress ring and the keys' own pointer (drawn by the
// program, as Wayland lets no program move the system's).
class AccessHost final : public QObject {
public:
    AccessHost(app::MainScreen& screen, ui::PointerRouter& router, ui::Application& app,
               ClientWidget& client, QWidget& mainWindow);
    ~AccessHost() override;
    AccessHost(const AccessHost&) = delete;
    AccessHost& operator=(const AccessHost&) = delete;

    app::AccessInput& input() { return input_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modesChosen();
    // After each event: what is drawn over the window, and the next wake-up.
    void changed();
    void paintOver(QPainter& painter) const;
    bool key(const QKeyEvent& event);
    void pointerFromMouse();

    app::MainScreen& screen_;
    ui::PointerRouter& router_;
    ui::Application& app_;
    ClientWidget& client_;
    QWidget& mainWindow_;
    app::AccessInput input_;
    QTimer timer_;
    // What is drawn over the window now, and where.
    std::optional<app::AccessInput::Progress> ring_;
    std::optional<graphics::Point> keyPointer_;
    QRect drawn_;
};

} // namespace host
