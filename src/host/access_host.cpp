// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/access_host.h"

#include "host/access_settings.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace host {

namespace {

// The progress ring around the resting spot: a grey track, filled clockwise
// from the top in a strong blue, with a dot on the spot itself. It shows once
// a tenth of the dwell has passed, so a pointer on its way draws no rings.
constexpr int ringRadius = 26;
constexpr int ringWidth = 7;
constexpr int spotRadius = 3;
constexpr double ringShowsFrom = 0.1;
// Steps of the ring's filling that are worth a repaint.
constexpr double ringSteps = 64;

// The keys' pointer: an arrow with its tip on the spot, white with a black edge.
constexpr std::array<QPoint, 7> arrow{
    {{0, 0}, {0, 19}, {5, 14}, {9, 22}, {12, 21}, {8, 13}, {14, 13}}};
constexpr int arrowWidth = 15, arrowHeight = 23;

// Where a keypad or arrow key moves the pointer, in steps; Shift makes a step
// larger.
struct KeyRow {
    int key;
    bool keypadOnly;
    int dx, dy;
};
constexpr std::array<KeyRow, 16> keyTable{{
    {Qt::Key_Left, false, -1, 0},
    {Qt::Key_Right, false, 1, 0},
    {Qt::Key_Up, false, 0, -1},
    {Qt::Key_Down, false, 0, 1},
    {Qt::Key_Home, true, -1, -1},
    {Qt::Key_PageUp, true, 1, -1},
    {Qt::Key_End, true, -1, 1},
    {Qt::Key_PageDown, true, 1, 1},
    {Qt::Key_1, true, -1, 1},
    {Qt::Key_2, true, 0, 1},
    {Qt::Key_3, true, 1, 1},
    {Qt::Key_4, true, -1, 0},
    {Qt::Key_6, true, 1, 0},
    {Qt::Key_7, true, -1, -1},
    {Qt::Key_8, true, 0, -1},
    {Qt::Key_9, true, 1, -1},
}};
constexpr int keyStep = 4, shiftKeyStep = 16;

bool clicks(const QKeyEvent& event) {
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_5:
    case Qt::Key_Clear: // keypad 5 with Num Lock off
        return keypad;
    default:
        return false;
    }
}

QRect ringArea(graphics::Point at) {
    const int reach = ringRadius + ringWidth;
    return {at.x - reach, at.y - reach, 2 * reach + 1, 2 * reach + 1};
}

// The middle of the painting, where the keys' pointer starts when the mouse
// is elsewhere.
graphics::Point paintingMiddle(const app::MainScreen& screen) {
    const graphics::Rect r = screen.controls().painting.clientRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

AccessHost::AccessHost(app::MainScreen& screen, ui::PointerRouter& router, ui::Application& app,
                       ClientWidget& client, QWidget& mainWindow)
    : screen_(screen), router_(router), app_(app), client_(client), mainWindow_(mainWindow),
      input_(router, screen, [] { return app::Clock::now(); }) {
    const AccessSettings settings = readAccessSettings();
    screen_.setAccessModes(settings.modes);
    input_.placePointer(paintingMiddle(screen_));
    input_.modesChanged();
    if (settings.problem)
        QTimer::singleShot(0, this, [this, problem = *settings.problem] { app_.report(problem); });
    screen_.onAccessChosen = [this] { modesChosen(); };
    input_.onChanged = [this] { changed(); };
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { app_.handle([this] { input_.tick(); }); });
    client_.routeMouseThrough(input_);
    client_.paintOver = [this](QPainter& painter) { paintOver(painter); };
    qApp->installEventFilter(this);
    changed();
}

AccessHost::~AccessHost() {
    // The window may outlive this: it goes back to the router alone.
    client_.routeMouseThrough(router_);
    client_.paintOver = nullptr;
    screen_.onAccessChosen = nullptr;
}

void AccessHost::modesChosen() {
    const bool keysBefore = keyPointer_.has_value();
    input_.modesChanged();
    if (!keysBefore && screen_.accessModes().keysMovePointer)
        pointerFromMouse();
    writeAccessSettings(screen_.accessModes());
}

void AccessHost::pointerFromMouse() {
    const QPoint mouse = client_.mapFromGlobal(QCursor::pos());
    input_.placePointer(client_.rect().contains(mouse) ? graphics::Point{mouse.x(), mouse.y()}
                                                       : paintingMiddle(screen_));
}

void AccessHost::changed() {
    auto ring = input_.progress();
    if (ring && ring->filled < ringShowsFrom)
        ring.reset();
    if (ring)
        ring->filled = std::floor(ring->filled * ringSteps) / ringSteps;
    std::optional<graphics::Point> pointer;
    if (screen_.accessModes().keysMovePointer)
        pointer = input_.pointer();
    const bool sameRing = ring.has_value() == ring_.has_value() &&
                          (!ring || (ring->at == ring_->at && ring->filled == ring_->filled));
    if (!sameRing || pointer != keyPointer_) {
        ring_ = ring;
        keyPointer_ = pointer;
        QRect area;
        if (ring_)
            area |= ringArea(ring_->at);
        if (keyPointer_)
            area |= QRect(keyPointer_->x - 1, keyPointer_->y - 1, arrowWidth + 2, arrowHeight + 2);
        client_.update(drawn_ | area);
        drawn_ = area;
    }
    const auto wake = input_.nextWake();
    if (!wake) {
        timer_.stop();
        return;
    }
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*wake).count());
    if (!timer_.isActive() || timer_.remainingTime() > ms)
        timer_.start(ms);
}

void AccessHost::paintOver(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (ring_) {
        const QPointF centre(ring_->at.x + 0.5, ring_->at.y + 0.5);
        const QRectF circle(centre.x() - ringRadius, centre.y() - ringRadius, 2 * ringRadius,
                            2 * ringRadius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(160, 160, 160, 200), ringWidth));
        painter.drawEllipse(circle);
        painter.setPen(QPen(QColor(0, 80, 220), ringWidth, Qt::SolidLine, Qt::FlatCap));
        // Qt's angles are sixteenths of a degree, counter-clockwise from three o'clock.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(ring_->filled * 360 * 16)));
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor(0, 80, 220));
        painter.drawEllipse(centre, spotRadius, spotRadius);
    }
    if (keyPointer_) {
        QPolygon shape;
        for (const QPoint& p : arrow)
            shape << p + QPoint(keyPointer_->x, keyPointer_->y);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawPolygon(shape);
    }
}

bool AccessHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &mainWindow_ && event->type() == QEvent::WindowDeactivate) {
        app_.handle([this] { input_.endOpenLine(); });
        return false;
    }
    // Keys reach the filter once as the widget that has the focus takes them.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        QApplication::activeWindow() != &mainWindow_ || QApplication::activePopupWidget())
        return false;
    bool taken = false;
    app_.handle([&] { taken = key(static_cast<const QKeyEvent&>(*event)); });
    return taken;
}

bool AccessHost::key(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape && input_.lineOpen()) {
        input_.endOpenLine();
        return true;
    }
    const Qt::KeyboardModifiers others =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!screen_.accessModes().keysMovePointer || others)
        return false;
    if (clicks(event)) {
        input_.clickKeyPointer();
        return true;
    }
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    const auto row = std::ranges::find_if(keyTable, [&](const KeyRow& r) {
        return r.key == event.key() && (keypad || !r.keypadOnly);
    });
    if (row == keyTable.end())
        return false;
    const int step = (event.modifiers() & Qt::ShiftModifier) ? shiftKeyStep : keyStep;
    input_.moveKeyPointer({row->dx * step, row->dy * step});
    return true;
}

} // namespace host
