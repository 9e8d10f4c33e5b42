#pragma once

#include "toolkit/bitmap.h"
#include "toolkit/router.h"
#include "toolkit/window.h"

#include <QImage>
#include <QRegion>
#include <QTouchEvent>
#include <QWidget>
#include <optional>

namespace host {

// The window's client area as one widget: it shows the control tree, painted into
// a backing picture, and hands every pointer event to the router, which finds
// the control it belongs to. Fingers and pens come as Qt's touch and tablet
// events, taken here so that Qt makes no mouse events of them.
class ClientWidget final : public QWidget {
public:
    ClientWidget(toolkit::Window& window, toolkit::PointerRouter& router,
                 QWidget* parent = nullptr);
    // Starts from the client area as renderClientArea made it.
    ClientWidget(toolkit::Window& window, toolkit::PointerRouter& router, toolkit::Bitmap rendered,
                 QWidget* parent = nullptr);
    ~ClientWidget() override;
    ClientWidget(const ClientWidget&) = delete;
    ClientWidget& operator=(const ClientWidget&) = delete;

    // The client area as last painted, in logical pixels.
    const QImage& picture() const { return picture_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    void repaintClient(const toolkit::Rect& area);
    // Routes one pointer event, then shows at once what it changed.
    template <class Route> void routeAndShow(Route route);
    void press(QMouseEvent* event, bool doubleClick);
    bool touch(QTouchEvent* event);
    void routeTouchPoints(const QTouchEvent& event);
    void routePen(QEvent::Type type, toolkit::PointerEvent e,
                  std::optional<toolkit::PointerButton> button);
    toolkit::PointerEvent pointerEvent(QMouseEvent* event) const;
    void showCursorOf(toolkit::Point client);

    toolkit::Window& window_;
    toolkit::PointerRouter& router_;
    toolkit::Bitmap backing_;
    QImage picture_;
    toolkit::Cursor shownCursor_ = toolkit::Cursor::Arrow;
    bool routing_ = false;
    QRegion changedByEvent_;
};

} // namespace host
