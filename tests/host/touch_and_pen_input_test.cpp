// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The client widget takes Qt's touch and tablet events itself: fingers reach
// the router as fingers with their ids, pens as mouse buttons of the pen kind,
// and Qt makes no second, mouse, copy of either.

#include "host/client_widget.h"
#include "recording_services.h"
#include "ui/router.h"
#include "ui/window.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QTouchEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using graphics::Rect;
using ui::Control;
using ui::Held;
using ui::PointerButton;

// Counts the mouse events a widget receives.
class MouseEventCounter : public QObject {
public:
    // Counts every mouse press, release, double click and move that reaches the widget; the tests
    // expect zero to show that Qt made no mouse copy of a touch or pen event.
    int count = 0;

protected:
    // Only counts, and returns false so the widget still gets every event.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

// Gives the kind's word in the log lines; "?" is only for a value outside the three kinds.
const char* kindName(ui::PointerKind kind) {
    switch (kind) {
    case ui::PointerKind::Mouse:
        return "mouse";
    case ui::PointerKind::Touch:
        return "touch";
    case ui::PointerKind::Pen:
        return "pen";
    }
    return "?";
}

// A window with a control that takes presses ("Area", at 10, 20) and a strip that
// only follows moves ("Strip", at 200, 20); each notes what it gets as one line.
class TouchAndPenInputTest : public ::testing::Test {
protected:
    // The filter is installed last, after the window is exposed, so mouse events from before that
    // point are not counted.
    TouchAndPenInputTest() {
        watch(area, true);
        watch(strip, false);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.installEventFilter(&mice);
    }

    // Hooks a control's handlers so that each event appends one line: a letter (M move, D press, U
    // release), the control's name, the position relative to the control, the kind, the touch id,
    // the button, held flags and "cancelled". Example: a finger pressed at 15,27 over Area, which
    // is at 10,20, logs "D Area 5,7 touch #3 left L".
    void watch(Control& control, bool presses) {
        // A factory that returns one callback per letter; the control is held by reference, so its
        // name is read when the event comes.
        const auto note = [this, &control](char what) {
            return [this, &control, what](const ui::PointerEvent& e) {
                std::string line = std::string(1, what) + " " + control.name() + " " +
                                   std::to_string(e.position.x) + "," +
                                   std::to_string(e.position.y) + " " + kindName(e.kind);
                if (e.kind == ui::PointerKind::Touch)
                    line += " #" + std::to_string(e.id);
                // A button is written only for presses and releases; any button other than Left or
                // Right is written as " middle".
                if (what != 'M')
                    line += e.button == PointerButton::Left    ? " left"
                            : e.button == PointerButton::Right ? " right"
                                                               : " middle";
                // Held flags are always written in the order L, R, M, shift, so the expected
                // strings can be compared exactly.
                for (const auto& [flag, name] : {std::pair{Held::Left, " L"},
                                                 {Held::Right, " R"},
                                                 {Held::Middle, " M"},
                                                 {Held::Shift, " shift"}})
                    if (e.held.has(flag))
                        line += name;
                if (e.cancelled)
                    line += " cancelled";
                log.push_back(line);
            };
        };
        control.onMove = note('M');
        // The strip gets only onMove, so a finger pressed over it logs an M line and never a D or
        // U line.
        if (presses) {
            control.onPress = note('D');
            control.onRelease = note('U');
        }
    }

    // autoCommit is false, so the points queued on the sequence are sent only when commit() is
    // called, as one touch event.
    QTest::QTouchEventWidgetSequence touch(QPointingDevice* device) {
        return QTest::touchEvent(&widget, device, false);
    }

    // One touch device, made on first use and shared by every test in the program.
    static QPointingDevice* touchScreen() {
        static QPointingDevice* device = QTest::createTouchDevice();
        return device;
    }

    // Builds a tablet event at the widget-local point, with its global position from mapToGlobal,
    // pressure 0.5 and no tilt or rotation. It is sent synchronously, and the return value is
    // whether the widget accepted it.
    bool sendPen(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                 const QPointingDevice& device) {
        QTabletEvent event(type, &device, at, widget.mapToGlobal(at), 0.5, 0, 0, 0, 0, 0,
                           Qt::NoModifier, button, buttons);
        QCoreApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }

    // Members are built in declaration order: the router needs window and app, and the widget
    // needs window and router, so this order must be kept.
    testsupport::RecordingServices services;
    ui::Application app{services};
    ui::Window window{"testWindow", "Test 1.0", 731, 642};
    // The area spans 10..110 by 20..70, so a point at 15,27 falls inside it at 5,7.
    ui::Panel& area = window.add<ui::Panel>("Area", Rect::ofSize(10, 20, 100, 50));
    // The strip spans 200..300 by 20..70, so 210,30 falls inside it at 10,10.
    ui::Panel& strip = window.add<ui::Panel>("Strip", Rect::ofSize(200, 20, 100, 50));
    ui::PointerRouter router{window, app};
    host::ClientWidget widget{window, router};
    MouseEventCounter mice;
    std::vector<std::string> log;

    // A tablet device: one point with position (and pressure for pens), three buttons.
    static std::unique_ptr<QPointingDevice> tablet(const char* name, qint64 id,
                                                   QInputDevice::DeviceType type,
                                                   QPointingDevice::PointerType pointer) {
        // Every device reports position; only the puck (Cursor) goes without pressure. The last
        // two constructor arguments give one point and three buttons.
        QInputDevice::Capabilities capabilities = QInputDevice::Capability::Position;
        if (pointer != QPointingDevice::PointerType::Cursor)
            capabilities |= QInputDevice::Capability::Pressure;
        return std::make_unique<QPointingDevice>(name, id, type, pointer, capabilities, 1, 3);
    }

    // Each device has its own id. The unique_ptrs free the devices with the fixture, and the
    // references below only shorten their use.
    const std::unique_ptr<QPointingDevice> stylusDevice =
        tablet("stylus", 9001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen);
    const std::unique_ptr<QPointingDevice> eraserDevice = tablet(
        "eraser", 9002, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser);
    const std::unique_ptr<QPointingDevice> puckDevice =
        tablet("puck", 9003, QInputDevice::DeviceType::Puck, QPointingDevice::PointerType::Cursor);
    QPointingDevice& stylus = *stylusDevice;
    QPointingDevice& eraser = *eraserDevice;
    QPointingDevice& puck = *puckDevice;
};

TEST_F(TouchAndPenInputTest, FingersReachTheRouterWithTheirIdsAndNoMouseCopy) {
    // The widget must have opted in to touch events for Qt to deliver the touch sequence as touch
    // events.
    EXPECT_TRUE(widget.testAttribute(Qt::WA_AcceptTouchEvents));
    {
        auto s = touch(touchScreen());
        s.press(3, {15, 27}, &widget).press(8, {210, 30}, &widget);
        // commit() reports whether the widget accepted the TouchBegin.
        EXPECT_TRUE(s.commit()) << "TouchBegin accepted";
        // Finger 3 goes to 250,40, outside Area, yet Area still gets it at 240,20 because the
        // press captured it there.
        s.move(3, {250, 40}, &widget).move(8, {20, 30}, &widget);
        s.commit();
        // Lifting finger 8 adds no line, as the expected log shows: it went down over Strip, which
        // takes no releases.
        s.stationary(3).release(8, {20, 30}, &widget);
        s.commit();
        s.release(3, {-5, 700}, &widget);
        s.commit();
    }
    EXPECT_EQ(log, (std::vector<std::string>{
                       "D Area 5,7 touch #3 left L",   //
                       "M Strip 10,10 touch #8",       // hovering where it went down
                       "M Area 240,20 touch #3 L",     // captured by Area
                       "M Area 10,10 touch #8",        // hovering over Area
                       "U Area -15,680 touch #3 left", // lifted outside the window
                   }));
    EXPECT_EQ(mice.count, 0) << "Qt made mouse events of the fingers";
    // Finger capture is kept apart from the mouse's, so captured() stays null.
    EXPECT_EQ(router.captured(), nullptr) << "fingers leave the mouse's capture alone";
}

TEST_F(TouchAndPenInputTest, ACancelledTouchReleasesItsControlMarkedCancelled) {
    auto s = touch(touchScreen());
    s.press(1, {15, 27}, &widget).press(2, {210, 30}, &widget);
    s.commit();
    s.move(1, {30, 40}, &widget).stationary(2);
    s.commit();
    // The cancel event carries no points. The router must end finger 1 at its last position,
    // 20,20, while finger 2 over Strip logs nothing.
    QTouchEvent cancel(QEvent::TouchCancel, touchScreen());
    QCoreApplication::sendEvent(&widget, &cancel);
    EXPECT_TRUE(cancel.isAccepted());
    EXPECT_EQ(log, (std::vector<std::string>{"D Area 5,7 touch #1 left L", "M Strip 10,10 touch #2",
                                             "M Area 20,20 touch #1 L",
                                             "U Area 20,20 touch #1 left cancelled"}));
    // After the cancel, finger 1 holds no capture.
    EXPECT_EQ(router.capturedBy(1), nullptr);
}

TEST_F(TouchAndPenInputTest, TouchPadFingersAreLeftToTheMousePointer) {
    // Static, so the touch pad device is made once per process.
    static QPointingDevice* pad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    const QEventPoint point(1, QEventPoint::Pressed, QPointF(15, 27),
                            widget.mapToGlobal(QPointF(15, 27)));
    QTouchEvent begin(QEvent::TouchBegin, pad, Qt::NoModifier, {point});
    QCoreApplication::sendEvent(&widget, &begin);
    // Leaving the TouchBegin unaccepted lets Qt go on to produce mouse events for the touch pad.
    EXPECT_FALSE(begin.isAccepted());
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchAndPenInputTest, MouseEventsMadeFromFingersOrPensAreNotRoutedAgain) {
    struct Case {
        const char* name;
        const QPointingDevice* device;
        bool routed;
    };
    // Mouse events from a touch screen, stylus or puck are dropped; only the primary pointing
    // device's press, move and release are routed, which gives three lines.
    const Case cases[] = {
        {"touch screen", touchScreen(), false},
        {"stylus", &stylus, false},
        {"puck", &puck, false},
        {"mouse", QPointingDevice::primaryPointingDevice(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const QPointF at(15, 27);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier, c.device);
        QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier, c.device);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier, c.device);
        for (QMouseEvent* e : {&press, &move, &release})
            QCoreApplication::sendEvent(&widget, e);
        EXPECT_EQ(log.size(), c.routed ? 3u : 0u);
    }
}

// The tip maps to left; both barrel buttons and the eraser end map to right; the puck's middle
// button maps to middle. The held flag on each D line follows the mapped button.
TEST_F(TouchAndPenInputTest, PenButtonsActAsMouseButtons) {
    struct Case {
        const char* name;
        const QPointingDevice* device;
        Qt::MouseButton button;
        const char* pressed;
        const char* released;
    };
    const Case cases[] = {
        {"tip", &stylus, Qt::LeftButton, "D Area 5,7 pen left L", "U Area 5,7 pen left"},
        {"lower barrel button", &stylus, Qt::MiddleButton, "D Area 5,7 pen right R",
         "U Area 5,7 pen right"},
        {"upper barrel button", &stylus, Qt::RightButton, "D Area 5,7 pen right R",
         "U Area 5,7 pen right"},
        {"eraser end", &eraser, Qt::LeftButton, "D Area 5,7 pen right R", "U Area 5,7 pen right"},
        {"puck's middle button", &puck, Qt::MiddleButton, "D Area 5,7 pen middle M",
         "U Area 5,7 pen middle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Both events must be accepted, since Qt makes mouse events from tablet events left
        // unaccepted. The mouse counter checks for this after the loop.
        EXPECT_TRUE(sendPen(QEvent::TabletPress, {15, 27}, c.button, c.button, *c.device));
        EXPECT_TRUE(sendPen(QEvent::TabletRelease, {15, 27}, c.button, Qt::NoButton, *c.device));
        EXPECT_EQ(log, (std::vector<std::string>{c.pressed, c.released}));
    }
    EXPECT_EQ(mice.count, 0);
}

TEST_F(TouchAndPenInputTest, APenHoversFreelyAndItsTipCapturesAsTheLeftButton) {
    // Tablet tracking delivers moves with no button down, so the first move reaches Strip as a
    // hover.
    EXPECT_TRUE(widget.hasTabletTracking());
    EXPECT_TRUE(sendPen(QEvent::TabletMove, {210, 30}, Qt::NoButton, Qt::NoButton, stylus));
    EXPECT_TRUE(sendPen(QEvent::TabletPress, {15, 27}, Qt::LeftButton, Qt::LeftButton, stylus));
    EXPECT_EQ(router.captured(), &area);
    // While the tip is down, Area keeps the pen at 210,30, which is 200,10 relative to it. After
    // the release, the next move reaches Strip again at 20,10.
    EXPECT_TRUE(sendPen(QEvent::TabletMove, {210, 30}, Qt::NoButton, Qt::LeftButton, stylus));
    EXPECT_TRUE(sendPen(QEvent::TabletRelease, {210, 30}, Qt::LeftButton, Qt::NoButton, stylus));
    EXPECT_TRUE(sendPen(QEvent::TabletMove, {220, 30}, Qt::NoButton, Qt::NoButton, stylus));
    EXPECT_EQ(log, (std::vector<std::string>{"M Strip 10,10 pen", "D Area 5,7 pen left L",
                                             "M Area 200,10 pen L", "U Area 200,10 pen left",
                                             "M Strip 20,10 pen"}));
}

} // namespace
