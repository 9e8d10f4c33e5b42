#include "host/client_widget.h"

#include "host/cursor_shape.h"
#include "host/opaque_pixels.h"
#include "host/pointer_input.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

namespace host {

ClientWidget::ClientWidget(toolkit::Window& window, toolkit::PointerRouter& router, QWidget* parent)
    : QWidget(parent), window_(window), router_(router),
      backing_(window.width(), window.height(), 32),
      // Both use B,G,R,X rows top-down with the same stride: Qt reads our pixels
      // in place.
      picture_(backing_.row(0), window.width(), window.height(),
               static_cast<qsizetype>(backing_.stride()), QImage::Format_RGB32) {
    setFixedSize(window.width(), window.height());
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(cursorShape(shownCursor_));
    toolkit::renderWindow(window_, backing_, {0, 0, window.width(), window.height()});
    makeOpaque(backing_, {0, 0, window.width(), window.height()});
    window_.setRepaintListener([this](const toolkit::Rect& area) { repaintClient(area); });
}

ClientWidget::~ClientWidget() {
    window_.setRepaintListener(nullptr);
}

void ClientWidget::repaintClient(const toolkit::Rect& area) {
    toolkit::renderWindow(window_, backing_, area);
    makeOpaque(backing_, area);
    const QRect changed(area.left, area.top, area.width(), area.height());
    update(changed);
    if (routing_)
        changedByEvent_ += changed;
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
}

bool ClientWidget::event(QEvent* event) {
    // Another window took the pointer away in the middle of a left-button drag:
    // the release will never come here.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate) {
        if (router_.captured())
            router_.cancelCapture();
    }
    return QWidget::event(event);
}

toolkit::PointerEvent ClientWidget::pointerEvent(QMouseEvent* event) const {
    toolkit::PointerEvent e;
    e.position = routerPoint(event->position());
    e.held = routerHeld(event->modifiers(), event->buttons());
    return e;
}

void ClientWidget::press(QMouseEvent* event, bool doubleClick) {
    toolkit::PointerEvent e = pointerEvent(event);
    if (const auto button = routerButton(event->button())) {
        e.button = *button;
        e.doubleClick = doubleClick;
        routeAndShow([&] { router_.press(e); });
    }
    showCursorOf(e.position);
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    press(event, false);
}

// Qt delivers the second press of a double click as this event only.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    press(event, true);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
    const toolkit::PointerEvent e = pointerEvent(event);
    routeAndShow([&] { router_.move(e); });
    showCursorOf(e.position);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
    toolkit::PointerEvent e = pointerEvent(event);
    if (const auto button = routerButton(event->button())) {
        e.button = *button;
        routeAndShow([&] { router_.release(e); });
    }
    showCursorOf(e.position);
}

void ClientWidget::showCursorOf(toolkit::Point client) {
    const toolkit::Control* control = router_.captured();
    if (!control)
        control = router_.controlAt(client);
    const toolkit::Cursor wanted = control ? control->cursor() : toolkit::Cursor::Arrow;
    if (wanted == shownCursor_)
        return;
    shownCursor_ = wanted;
    setCursor(cursorShape(wanted));
}

} // namespace host
