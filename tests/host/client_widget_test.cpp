// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The client widget: Qt's pointer events reach the window's controls as router
// events, pointer shapes follow the controls, and repaints are partial and crisp.

#include "host/client_picture.h"
#include "host/client_widget.h"
#include "recording_services.h"
#include "ui/router.h"
#include "ui/window.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using graphics::Point;
using graphics::Rect;
using ui::Control;
using ui::Cursor;
using ui::Held;
using ui::PointerButton;

// One event as a control received it. Tests compare whole sequences of these.
struct RoutedEvent {
    std::string control;
    char kind; // 'D'own, 'M'ove, 'U'p
    PointerButton button;
    // Buttons and keyboard modifiers held, as the router reports them.
    Held shift;
    int x;
    int y;
    // Defaults to false, so expected lists mark only the second press of a double click.
    bool doubleClick = false;
    friend bool operator==(const RoutedEvent&, const RoutedEvent&) = default;
};

// Lets GoogleTest print a RoutedEvent readably when a comparison fails.
void PrintTo(const RoutedEvent& e, std::ostream* os) {
    *os << e.control << ' ' << e.kind << " button " << static_cast<int>(e.button) << " shift "
        << static_cast<int>(e.shift.flags()) << " at (" << e.x << ", " << e.y << ")"
        << (e.doubleClick ? " double" : "");
}

// A window with two panels that note every event they get; `Hand` shows the
// hand pointer.
class ClientWidgetTest : public ::testing::Test {
protected:
    ClientWidgetTest() {
        watch(left);
        watch(hand);
    }

    // note(kind) builds a handler that records the control's name with the event. The control is
    // captured by reference, which is valid because the panels are fixture members.
    void watch(Control& control) {
        const auto note = [this, &control](char kind) {
            return [this, &control, kind](const ui::PointerEvent& e) {
                events.push_back({control.name(), kind, e.button, e.held, e.position.x,
                                  e.position.y, e.doubleClick});
            };
        };
        control.onPress = note('D');
        control.onMove = note('M');
        control.onRelease = note('U');
    }

    // Global position comes from mapToGlobal. sendEvent delivers the event at once, so the
    // recorded events are complete when send returns.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(&widget, &event);
    }
    // Qt's button state on a press already includes the button being pressed.
    void press(QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        send(QEvent::MouseButtonPress, at, button, held | button);
    }
    void move(QPointF at, Qt::MouseButtons held) {
        send(QEvent::MouseMove, at, Qt::NoButton, held);
    }
    // On a release, the button state lists only the buttons still held, not the one released.
    void release(QPointF at, Qt::MouseButton button, Qt::MouseButtons stillHeld) {
        send(QEvent::MouseButtonRelease, at, button, stillHeld);
    }

    // Members initialise in declaration order: the application needs services, the panels need the
    // window, the router needs window and application, and the widget needs window and router.
    testsupport::RecordingServices services;
    ui::Application app{services};
    ui::Window window{"testWindow", "Test 1.0", 731, 642};
    // Left covers client x 10 to 109 and y 20 to 69. Its event positions are local: client (15,
    // 27) becomes (5, 7).
    ui::Panel& left = window.add<ui::Panel>("Left", Rect::ofSize(10, 20, 100, 50));
    // Hand starts at client (200, 20), so client (220, 30) becomes local (20, 10).
    ui::Panel& hand = window.add<ui::Panel>("Hand", Rect::ofSize(200, 20, 100, 50), Cursor::Hand);
    ui::PointerRouter router{window, app};
    host::ClientWidget widget{window, router};
    std::vector<RoutedEvent> events;
};

TEST_F(ClientWidgetTest, HasTheWindowsSizeAndTracksTheMouse) {
    EXPECT_EQ(widget.size(), QSize(731, 642));
    // Equal minimum and maximum sizes fix the widget at the window's size.
    EXPECT_EQ(widget.minimumSize(), widget.maximumSize());
    EXPECT_TRUE(widget.hasMouseTracking());
}

struct PressCase {
    const char* name;
    Qt::MouseButton button;
    Qt::MouseButtons alsoHeld;
    Qt::KeyboardModifiers modifiers;
    PointerButton routedButton;
    std::uint8_t routedShift;
};

TEST_F(ClientWidgetTest, PressAndReleaseCarryButtonKeysAndPositionRelativeToTheControl) {
    const PressCase cases[] = {
        {"left", Qt::LeftButton, Qt::NoButton, Qt::NoModifier, PointerButton::Left, Held::Left},
        {"right with shift and ctrl", Qt::RightButton, Qt::NoButton,
         Qt::ShiftModifier | Qt::ControlModifier, PointerButton::Right,
         Held::Right | Held::Shift | Held::Ctrl},
        {"middle with alt", Qt::MiddleButton, Qt::NoButton, Qt::AltModifier, PointerButton::Middle,
         Held::Middle | Held::Alt},
        {"left while right is held", Qt::LeftButton, Qt::RightButton, Qt::NoModifier,
         PointerButton::Left, Held::Left | Held::Right},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        send(QEvent::MouseButtonPress, {15, 27}, c.button, c.alsoHeld | c.button, c.modifiers);
        send(QEvent::MouseButtonRelease, {16, 28}, c.button, c.alsoHeld, c.modifiers);
        // Only the "left while right is held" case holds a second button; releasing the right
        // button leaves nothing held for the next case.
        if (c.alsoHeld)
            release({16, 28}, Qt::RightButton, Qt::NoButton);
        ASSERT_GE(events.size(), 2u);
        // The release reports the held flags minus the released button: Left | Right minus Left
        // leaves Right.
        const std::uint8_t releasedShift = c.routedShift & ~Held::of(c.routedButton);
        EXPECT_EQ(events[0], (RoutedEvent{"Left", 'D', c.routedButton, c.routedShift, 5, 7}));
        EXPECT_EQ(events[1], (RoutedEvent{"Left", 'U', c.routedButton, releasedShift, 6, 8}));
    }
}

// Qt reports a double click as press, release, double-click, release. The double-click event
// stands in for the second press and must arrive as a press marked double.
TEST_F(ClientWidgetTest, SecondPressOfADoubleClickIsMarkedDouble) {
    press({220, 30}, Qt::LeftButton, Qt::NoButton);
    release({220, 30}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, {220, 30}, Qt::LeftButton, Qt::LeftButton);
    release({220, 30}, Qt::LeftButton, Qt::NoButton);

    const std::vector<RoutedEvent> expected{
        {"Hand", 'D', PointerButton::Left, Held::Left, 20, 10},
        {"Hand", 'U', PointerButton::Left, 0, 20, 10},
        {"Hand", 'D', PointerButton::Left, Held::Left, 20, 10, true},
        {"Hand", 'U', PointerButton::Left, 0, 20, 10},
    };
    EXPECT_EQ(events, expected);
}

// The left press on Left captures the pointer. Moves over Hand, (250, 40) becoming (240, 20), and
// outside the window, (−40, 700) becoming (−50, 680), still go to Left in Left's coordinates.
TEST_F(ClientWidgetTest, LeftPressCapturesThePointerBeyondTheWindow) {
    press({20, 30}, Qt::LeftButton, Qt::NoButton);
    move({250, 40}, Qt::LeftButton);  // over Hand: still Left's
    move({-40, 700}, Qt::LeftButton); // outside the window
    release({-40, 700}, Qt::LeftButton, Qt::NoButton);
    // With the capture released, this move outside the window reaches no control, so the list
    // stays at four events.
    move({-40, 700}, Qt::NoButton); // no capture any more: nobody outside

    const std::vector<RoutedEvent> expected{
        {"Left", 'D', PointerButton::Left, Held::Left, 10, 10},
        {"Left", 'M', PointerButton::Left, Held::Left, 240, 20},
        {"Left", 'M', PointerButton::Left, Held::Left, -50, 680},
        {"Left", 'U', PointerButton::Left, 0, -50, 680},
    };
    EXPECT_EQ(events, expected);
}

// Without a capture, the move outside reaches no control, and the move over Hand goes to Hand at
// (250 − 200, 40 − 20) = (50, 20).
TEST_F(ClientWidgetTest, RightPressCapturesNothing) {
    press({20, 30}, Qt::RightButton, Qt::NoButton);
    move({-40, 700}, Qt::RightButton); // outside: nobody
    move({250, 40}, Qt::RightButton);  // over Hand: Hand's
    release({250, 40}, Qt::RightButton, Qt::NoButton);

    const std::vector<RoutedEvent> expected{
        {"Left", 'D', PointerButton::Right, Held::Right, 10, 10},
        {"Hand", 'M', PointerButton::Left, Held::Right, 50, 20},
        {"Hand", 'U', PointerButton::Right, 0, 50, 20},
    };
    EXPECT_EQ(events, expected);
}

// Positions are floored, not rounded. (15.9, 27.5) falls on pixel (15, 27), which is (5, 7) on
// Left. (9.5, 19.99) falls on (9, 19), which is (−1, −1); rounding would give (0, 0) instead. The
// move still reaches Left because the left press captured it.
TEST_F(ClientWidgetTest, FractionalPositionsFallOnThePixelThatHoldsThem) {
    press({15.9, 27.5}, Qt::LeftButton, Qt::NoButton);
    move({9.5, 19.99}, Qt::LeftButton); // just left of and above Left's corner
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ((Point{events[0].x, events[0].y}), (Point{5, 7}));
    EXPECT_EQ((Point{events[1].x, events[1].y}), (Point{-1, -1}));
}

// The back button produces no control event and leaves no capture behind.
TEST_F(ClientWidgetTest, OtherMouseButtonsReachNoControl) {
    press({20, 30}, Qt::BackButton, Qt::NoButton);
    release({20, 30}, Qt::BackButton, Qt::NoButton);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(router.captured(), nullptr);
}

TEST_F(ClientWidgetTest, LosingTheGrabEndsTheCapture) {
    // Both losing the mouse grab and the window losing activation must clear the capture.
    for (QEvent::Type lost : {QEvent::UngrabMouse, QEvent::WindowDeactivate}) {
        events.clear();
        press({20, 30}, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(router.captured(), &left);
        QEvent event(lost);
        QCoreApplication::sendEvent(&widget, &event);
        EXPECT_EQ(router.captured(), nullptr) << "event type " << lost;
        // Should the button still be held, a move outside now reaches nobody.
        move({-40, 700}, Qt::LeftButton);
        // Only the press was recorded; the move outside went nowhere.
        EXPECT_EQ(events.size(), 1u) << "event type " << lost;
        release({-40, 700}, Qt::LeftButton, Qt::NoButton);
    }
}

// The shape follows the control under the pointer, or the capturing control while a capture lasts.
TEST_F(ClientWidgetTest, PointerShapeFollowsTheControlUnderItOrTheCapturingOne) {
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    move({250, 40}, Qt::NoButton);
    EXPECT_EQ(widget.cursor().shape(), Qt::PointingHandCursor);
    move({20, 30}, Qt::NoButton);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);

    // Pressing on Hand gives it the capture, so the hand shape stays even over Left until release.
    press({250, 40}, Qt::LeftButton, Qt::NoButton);
    move({20, 30}, Qt::LeftButton);
    EXPECT_EQ(widget.cursor().shape(), Qt::PointingHandCursor) << "Hand holds the capture";
    release({20, 30}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

// A control of one colour that changes it without asking for a repaint, so a
// test sees exactly which pixels were painted again.
class Plain : public Control {
public:
    // Changing colour does not invalidate anything. Only an explicit invalidate repaints, and then
    // only the part of the control inside the clip.
    Plain(std::string name, Rect bounds, graphics::Colour colour)
        : Control(std::move(name), bounds), colour(colour) {}
    void paint(graphics::Bitmap& target, const Rect& clip) const override {
        ui::fillRect(target, clientRect().intersected(clip), colour);
    }
    graphics::Colour colour;
};

// Notes the region of every paint event of a widget, and counts them and the
// repaint requests Qt gives the widget.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int paints = 0;
    int repaintRequests = 0;

protected:
    // Returns false, so the widget still handles every event the recorder sees.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // UpdateRequest is the event Qt sends to a top-level widget when a repaint is asked for;
        // counting it shows how many repaints were asked for.
        if (event->type() == QEvent::UpdateRequest)
            ++repaintRequests;
        return false;
    }
};

// A window holding one red control at (100, 200), shown by a client widget.
class ClientWidgetRepaint : public ::testing::Test {
protected:
    testsupport::RecordingServices services;
    ui::Application app{services};
    ui::Window window{"testWindow", "Test 1.0", 731, 642};
    // Plain covers client x 100 to 149 and y 200 to 239.
    Plain& plain =
        window.add<Plain>("Plain", Rect::ofSize(100, 200, 50, 40), graphics::colours::red);
    ui::PointerRouter router{window, app};
    host::ClientWidget widget{window, router};
};

TEST_F(ClientWidgetRepaint, RepaintsOnlyTheRectangleThatChanged) {
    // The picture is already rendered before the widget is shown.
    EXPECT_EQ(widget.picture().pixel(120, 220), qRgb(255, 0, 0));

    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    PaintRecorder recorder;
    widget.installEventFilter(&recorder);
    // Lets the first full paint happen, then clears the region so only the later repaint is
    // measured.
    QCoreApplication::processEvents();
    recorder.painted = QRegion();

    plain.colour = graphics::colours::blue;
    // The rect runs from (5, 6) up to but not including (15, 10), which is 10 x 4 pixels.
    plain.invalidate(Rect{5, 6, 15, 10}); // local: client (105, 206) to (115, 210)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }));

    // QRegion takes x, y, width, height: exactly the 10 x 4 rectangle and nothing more.
    EXPECT_EQ(recorder.painted, QRegion(105, 206, 10, 4));
    EXPECT_EQ(widget.picture().pixel(105, 206), qRgb(0, 0, 255));
    EXPECT_EQ(widget.picture().pixel(114, 209), qRgb(0, 0, 255));
    EXPECT_EQ(widget.picture().pixel(104, 206), qRgb(255, 0, 0)) << "left of the change";
    EXPECT_EQ(widget.picture().pixel(105, 210), qRgb(255, 0, 0)) << "below the change";
}

// A pointer event that changes the look of a control is painted before it
// returns, asking Qt for that one repaint and no later one.
TEST_F(ClientWidgetRepaint, APointerEventAsksForOneRepaintAndShowsItAtOnce) {
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    widget.installEventFilter(&recorder);
    // The move handler changes the look and invalidates part of Plain, as a control reacting to
    // the pointer would.
    plain.onMove = [this](const ui::PointerEvent&) {
        plain.colour = graphics::colours::blue;
        plain.invalidate(Rect{5, 6, 15, 10});
    };

    QMouseEvent move(QEvent::MouseMove, QPointF(120, 220), widget.mapToGlobal(QPointF(120, 220)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    EXPECT_EQ(recorder.painted, QRegion(105, 206, 10, 4)) << "painted before the event returned";
    QCoreApplication::processEvents();
    // After the event loop runs, still one repaint request and one paint: the paint done during
    // the event was not followed by a second.
    EXPECT_EQ(recorder.repaintRequests, 1);
    EXPECT_EQ(recorder.paints, 1);
    EXPECT_EQ(widget.picture().pixel(105, 206), qRgb(0, 0, 255));
}

// Window systems that blend by alpha (Wayland) get a buffer with an alpha
// channel: every pixel must arrive there opaque, also after a repaint.
TEST_F(ClientWidgetRepaint, ArrivesOpaqueInABufferWithAlpha) {
    // Renders into a fully transparent buffer, so any pixel the widget leaves unpainted or not
    // opaque keeps an alpha below 255.
    const auto shown = [&] {
        QImage buffer(731, 642, QImage::Format_ARGB32_Premultiplied);
        buffer.fill(Qt::transparent);
        widget.render(&buffer);
        return buffer;
    };
    // ASSERT inside the lambda only leaves the lambda, stopping at the first bad pixel.
    const auto expectAllOpaque = [](const QImage& buffer) {
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x)
                ASSERT_EQ(qAlpha(buffer.pixel(x, y)), 255) << "at " << x << ", " << y;
    };

    const QImage first = shown();
    expectAllOpaque(first);
    EXPECT_EQ(first.pixel(120, 220), qRgb(255, 0, 0));

    plain.colour = graphics::colours::blue;
    plain.invalidate(Rect{5, 6, 15, 10});
    const QImage repainted = shown();
    expectAllOpaque(repainted);
    EXPECT_EQ(repainted.pixel(105, 206), qRgb(0, 0, 255));
}

// The program renders the client area on another thread while Qt starts; the
// widget shows that picture as given, without rendering it again, and later
// repaints go into it.
TEST_F(ClientWidgetRepaint, StartsFromTheRenderedClientAreaItIsGiven) {
    graphics::Bitmap rendered = host::renderClientArea(window);
    EXPECT_EQ(rendered.pixel(120, 220), (graphics::Rgb{255, 0, 0}));
    // A mark no control paints: rendering again would wipe it out.
    rendered.setPixel(3, 4, {1, 2, 3});
    host::ClientWidget given{window, router, std::move(rendered)};
    EXPECT_EQ(given.picture().pixel(3, 4), qRgb(1, 2, 3));
    EXPECT_EQ(given.picture().pixel(120, 220), qRgb(255, 0, 0));

    plain.colour = graphics::colours::blue;
    plain.invalidate(Rect{5, 6, 15, 10});
    // The invalidate reaches the given picture directly, without running the event loop, and
    // changes only the invalidated rectangle.
    EXPECT_EQ(given.picture().pixel(105, 206), qRgb(0, 0, 255));
    EXPECT_EQ(given.picture().pixel(3, 4), qRgb(1, 2, 3)) << "outside the repaint";
}

TEST_F(ClientWidgetRepaint, RefusesARenderedPictureThatDoesNotFitTheWindow) {
    struct Case {
        const char* what;
        int width, height, bitsPerPixel;
    };
    // Each case differs from the window's 731 x 642 at 32 bits in exactly one respect.
    for (const Case& c : {Case{"narrower", 730, 642, 32}, Case{"wider", 732, 642, 32},
                          Case{"shorter", 731, 641, 32}, Case{"24 bits", 731, 642, 24}}) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(
            host::ClientWidget(window, router, graphics::Bitmap(c.width, c.height, c.bitsPerPixel)),
            std::invalid_argument);
    }
}

// A one-pixel checkerboard of two colours over the whole client area: any
// smoothing at a display scale shows as a third colour.
class Checkerboard : public Control {
public:
    using Control::Control;
    void paint(graphics::Bitmap& target, const Rect& clip) const override {
        // (x + y) % 2 alternates between neighbours both across and down, so any blending of two
        // pixels gives a colour that is neither.
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x)
                target.setPixel(
                    x, y, (x + y) % 2 ? graphics::Rgb{255, 255, 0} : graphics::Rgb{0, 0, 128});
    }
};

TEST(ClientWidgetPaint, StaysCrispAtFractionalAndDoubleScale) {
    testsupport::RecordingServices services;
    ui::Application app{services};
    ui::Window window{"testWindow", "Test 1.0", 731, 642};
    window.add<Checkerboard>("Board", Rect{0, 0, 731, 642});
    ui::PointerRouter router{window, app};
    host::ClientWidget widget{window, router};

    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        QImage shown(QSize(731, 642) * scale, QImage::Format_RGB32);
        shown.setDevicePixelRatio(scale);
        // Red marks any device pixel the widget leaves unpainted, which would show as a third
        // colour.
        shown.fill(Qt::red);
        widget.render(&shown);

        std::set<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                colours.insert(shown.pixel(x, y));
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(255, 255, 0), qRgb(0, 0, 128)}));

        // The device pixel at the middle of each logical pixel shows that pixel.
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {365, 321}, {730, 641}, {729, 641}}) {
            // The middle of logical pixel (1, 0) at scale 1.5 is (2.25, 0.75), which truncates to
            // device pixel (2, 0).
            const QPoint device(static_cast<int>((x + 0.5) * scale),
                                static_cast<int>((y + 0.5) * scale));
            EXPECT_EQ(shown.pixel(device), widget.picture().pixel(x, y)) << x << ", " << y;
        }
    }
}

} // namespace
