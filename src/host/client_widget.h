// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "ui/mouse_input.h"
#include "ui/router.h"
#include "ui/window.h"

#include <QImage>
#include <QRegion>
#include <QTouchEvent>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

namespace host {

// The window's client area as one widget: it shows the control tree, painted into
// a backing picture, and hands every pointer event to the router, which finds
// the control it belongs to. Fingers and pens come as Qt's touch and tablet
// events, taken here so that Qt makes no mouse events of them.
class ClientWidget final : public QWidget {
public:
    ClientWidget(ui::Window& window, ui::PointerRouter& router, QWidget* parent = nullptr);
    // Starts from the client area as renderClientArea made it.
    ClientWidget(ui::Window& window, ui::PointerRouter& router, graphics::Bitmap rendered,
                 QWidget* parent = nullptr);
    ~ClientWidget() override;
    ClientWidget(const ClientWidget&) = delete;
    ClientWidget& operator=(const ClientWidget&) = delete;

    // The client area as last painted, in logical pixels.
    const QImage& picture() const { return picture_; }
    // The mouse's events go to `input` instead of straight to the router.
    void routeMouseThrough(ui::MouseInput& input) { mouse_ = &input; }
    // Draws over the client area as it is shown, never into its picture.
    std::function<void(QPainter&)> paintOver;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    void repaintClient(const graphics::Rect& area);
    // Routes one pointer event, then shows at once what it changed.
    template <class Route> void routeAndShow(Route route);
    void press(QMouseEvent* event, bool doubleClick);
    bool touch(QTouchEvent* event);
    void routeTouchPoints(const QTouchEvent& event);
    void routePen(QEvent::Type type, ui::PointerEvent e, std::optional<ui::PointerButton> button);
    ui::PointerEvent pointerEvent(QMouseEvent* event) const;
    void showCursorOf(graphics::Point client);

    ui::Window& window_;
    ui::PointerRouter& router_;
    ui::MouseInput* mouse_ = &router_;
    graphics::Bitmap backing_;
    QImage picture_;
    ui::Cursor shownCursor_ = ui::Cursor::Arrow;
    bool routing_ = false;
    QRegion changedByEvent_;
};

} // namespace host
