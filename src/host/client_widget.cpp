// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/client_widget.h"

#include "host/client_picture.h"
#include "host/cursor_shape.h"
#include "host/opaque_pixels.h"
#include "host/pointer_input.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

using Route = void (ui::PointerRouter::*)(const ui::PointerEvent&);

Route penRoute(QEvent::Type type) {
    using R = ui::PointerRouter;
    return type == QEvent::TabletPress     ? &R::press
           : type == QEvent::TabletMove    ? &R::move
           : type == QEvent::TabletRelease ? &R::release
                                           : nullptr;
}

// Qt reads the picture in place as the window's pixels: it must be the
// window's size, at 32 bits.
graphics::Bitmap fitting(graphics::Bitmap rendered, const ui::Window& window) {
    if (rendered.width() != window.width() || rendered.height() != window.height() ||
        rendered.bitsPerPixel() != 32)
        throw std::invalid_argument("the rendered client area does not fit the window");
    return rendered;
}

} // namespace

ClientWidget::ClientWidget(ui::Window& window, ui::PointerRouter& router, QWidget* parent)
    : ClientWidget(window, router, renderClientArea(window), parent) {}

ClientWidget::ClientWidget(ui::Window& window, ui::PointerRouter& router, graphics::Bitmap rendered,
                           QWidget* parent)
    : QWidget(parent), window_(window), router_(router),
      backing_(fitting(std::move(rendered), window)),
      // Both use B,G,R,X rows top-down with the same stride: Qt reads our pixels
      // in place.
      picture_(backing_.row(0), backing_.width(), backing_.height(),
               static_cast<qsizetype>(backing_.stride()), QImage::Format_RGB32) {
    setFixedSize(window.width(), window.height());
    setMouseTracking(true);
    // A pen hovering in proximity chooses colours and widths as the mouse does.
    setTabletTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The arrow is every widget's own pointer: setting it here would load the
    // desktop's pointer theme before the first frame, for nothing.
    window_.setRepaintListener([this](const graphics::Rect& area) { repaintClient(area); });
}

ClientWidget::~ClientWidget() {
    window_.setRepaintListener(nullptr);
}

void ClientWidget::repaintClient(const graphics::Rect& area) {
    ui::renderWindow(window_, backing_, area);
    makeOpaque(backing_, area);
    const QRect changed(area.left, area.top, area.width(), area.height());
    // A pointer event repaints all it changed when it ends; anything else is
    // painted with the next pass of the event loop.
    if (routing_)
        changedByEvent_ += changed;
    else
        update(changed);
}

template <class Route> void ClientWidget::routeAndShow(Route route) {
    routing_ = true;
    route();
    routing_ = false;
    // Painted and sent to the screen now, not one pass of the event loop
    // later: the pointer's trace follows it sooner, and each move that Qt
    // delivers is drawn on its own even when several wait in the queue.
    if (!changedByEvent_.isEmpty()) {
        const QRegion changed = std::exchange(changedByEvent_, QRegion());
        repaint(changed);
    }
}

void ClientWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Nearest-neighbour sampling keeps a child's drawing crisp at any display
    // scale. The whole picture is mapped each time, clipped to one exposed
    // rectangle, so neighbouring updates meet without seams at fractional scales.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& exposed : event->region()) {
        painter.setClipRect(exposed);
        painter.drawImage(rect(), picture_);
    }
    if (paintOver) {
        painter.setClipRegion(event->region());
        paintOver(painter);
    }
}

bool ClientWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch(static_cast<QTouchEvent*>(event));
    default:
        break;
    }
    // Another window took the pointer away in the middle of a left-button drag:
    // the release will never come here.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate) {
        if (router_.captured())
            router_.cancelCapture();
    }
    return QWidget::event(event);
}

ui::PointerEvent ClientWidget::pointerEvent(QMouseEvent* event) const {
    ui::PointerEvent e;
    e.position = routerPoint(event->position());
    e.held = routerHeld(event->modifiers(), event->buttons());
    return e;
}

void ClientWidget::press(QMouseEvent* event, bool doubleClick) {
    ui::PointerEvent e = pointerEvent(event);
    if (const auto button = routerButton(event->button())) {
        e.button = *button;
        e.doubleClick = doubleClick;
        routeAndShow([&] { mouse_->press(e); });
    }
    showCursorOf(e.position);
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    if (!madeFromTouchOrPen(*event))
        press(event, false);
}

// Qt delivers the second press of a double click as this event only.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!madeFromTouchOrPen(*event))
        press(event, true);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
    if (madeFromTouchOrPen(*event))
        return;
    const ui::PointerEvent e = pointerEvent(event);
    routeAndShow([&] { mouse_->move(e); });
    showCursorOf(e.position);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (madeFromTouchOrPen(*event))
        return;
    ui::PointerEvent e = pointerEvent(event);
    if (const auto button = routerButton(event->button())) {
        e.button = *button;
        routeAndShow([&] { mouse_->release(e); });
    }
    showCursorOf(e.position);
}

bool ClientWidget::touch(QTouchEvent* event) {
    // A touch pad's points lie on the pad, not on the window; the pad moves
    // the mouse pointer instead.
    if (event->device()->type() != QInputDevice::DeviceType::TouchScreen) {
        event->ignore();
        return false;
    }
    // Accepted, Qt makes no mouse events of the fingers.
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        routeAndShow([&] { router_.cancelTouches(); });
        return true;
    }
    routeAndShow([&] { routeTouchPoints(*event); });
    return true;
}

void ClientWidget::routeTouchPoints(const QTouchEvent& event) {
    const ui::Held keys = routerHeld(event.modifiers(), Qt::NoButton);
    for (const QEventPoint& point : event.points()) {
        ui::PointerEvent e;
        e.position = routerPoint(point.position());
        e.held = keys;
        e.kind = ui::PointerKind::Touch;
        e.id = point.id();
        switch (point.state()) {
        case QEventPoint::Pressed:
            router_.touchDown(e);
            break;
        case QEventPoint::Updated:
            router_.touchMove(e);
            break;
        case QEventPoint::Released:
            router_.touchUp(e);
            break;
        default: // a finger that stayed where it was
            break;
        }
    }
}

void ClientWidget::tabletEvent(QTabletEvent* event) {
    // Accepted, Qt makes no mouse events of the pen.
    event->accept();
    const QPointingDevice::PointerType pointer = event->pointerType();
    ui::PointerEvent e;
    e.position = routerPoint(event->position());
    e.held = penHeld(event->modifiers(), event->buttons(), pointer);
    e.kind = ui::PointerKind::Pen;
    const auto button = penButton(event->button(), pointer);
    routeAndShow([&] { routePen(event->type(), e, button); });
    showCursorOf(e.position);
}

void ClientWidget::routePen(QEvent::Type type, ui::PointerEvent e,
                            std::optional<ui::PointerButton> button) {
    const Route route = penRoute(type);
    // A press or release of a button that means nothing here goes nowhere.
    if (!route || (type != QEvent::TabletMove && !button))
        return;
    if (button)
        e.button = *button;
    (router_.*route)(e);
}

void ClientWidget::showCursorOf(graphics::Point client) {
    const ui::Control* control = router_.cursorControl(client);
    const ui::Cursor wanted = control ? control->cursor() : ui::Cursor::Arrow;
    if (wanted == shownCursor_)
        return;
    shownCursor_ = wanted;
    setCursor(cursorShape(wanted));
}

} // namespace host
