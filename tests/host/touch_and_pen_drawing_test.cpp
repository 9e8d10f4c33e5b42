// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fingers and pens on the whole main window, built as the program builds it:
// Qt's touch and tablet events go through the client widget and the router to
// the main screen's handlers.

#include "app/main_screen.h"
#include "graphics/canvas.h"
#include "host/main_window.h"
#include "recording_services.h"
#include "storage/slot_files.h"
#include "temp_folder.h"
#include "ui/router.h"

#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QTouchEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using app::swatchTable;
using graphics::Point;

// White pixels in the graphics library's colour type, the background expectedPainting fills the
// area with.
constexpr graphics::Rgb white{255, 255, 255};
// The painting's top left corner in client coordinates; onPainting and inPainting convert between
// the two using this offset.
constexpr int paintingLeft = 65;
constexpr int paintingTop = 65;

// Client positions.
QPoint onPainting(int x, int y) {
    return {paintingLeft + x, paintingTop + y};
}
// Swatches are 64-pixel squares, eight to a column, the left column at x 0 and the right at x 667,
// starting at y 65. For example, if entry 2 is in the left column, its centre is (32, 65 + 128 +
// 32) = (32, 225).
QPoint swatchCentre(std::size_t i) {
    const int left = swatchTable[i].column == app::Column::Left ? 0 : 667;
    return {left + 32, 65 + 64 * static_cast<int>(i % 8) + 32};
}
// Width previews sit in one row at y 578, 72 pixels apart, the first at x 189. Index 4 gives (65 +
// 124 + 288 + 32, 610) = (509, 610).
QPoint previewCentre(std::size_t i) {
    return {65 + 124 + 72 * static_cast<int>(i) + 32, 578 + 32};
}
// The integer midpoint of the control's client rectangle, which is enough to land inside any
// control tested here.
QPoint centreOf(const ui::Control& control) {
    const graphics::Rect r = control.clientRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
Point inPainting(QPoint client) {
    return {client.x() - paintingLeft, client.y() - paintingTop};
}

// What the painting should hold: white, with each stroke drawn from its first
// point through the others in one colour and width.
graphics::Bitmap expectedPainting(graphics::Colour colour, int width,
                                  const std::vector<std::vector<Point>>& strokes) {
    // The expected picture is drawn with the same Canvas calls; every stroke's first lineTo goes
    // to its own start point, so a one-point stroke leaves a dot of the pen's width.
    graphics::Bitmap picture = graphics::Bitmap::filled(painting::Painting::areaWidth,
                                                        painting::Painting::areaHeight, white);
    graphics::Canvas canvas(picture);
    canvas.pen.colour = colour;
    canvas.pen.width = width;
    for (const std::vector<Point>& stroke : strokes) {
        canvas.moveTo(stroke.front());
        for (const Point p : stroke)
            canvas.lineTo(p);
    }
    return picture;
}

// Compares pixel by pixel over a's size, so b must be at least as large as a.
int differingPixels(const graphics::Bitmap& a, const graphics::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class TouchAndPenDrawingTest : public ::testing::Test {
protected:
    // The start-up sequence runs before the window exists, so the window is built around a screen
    // that is already started; closing the window asks screen.closeRequested() whether to go
    // ahead.
    TouchAndPenDrawingTest() {
        // As the program starts: the start-up sequence first, then the window.
        screen.reportStartUp(screen.start());
        window = std::make_unique<host::MainWindow>(screen.window(), app, router,
                                                    [this] { return screen.closeRequested(); });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QWidget& client() { return window->client(); }
    painting::Painting& painting() { return screen.painting(); }
    const app::layout::Controls& controls() const { return screen.controls(); }

    // A function-local static: one touch device is created for the whole test program and shared
    // by every test.
    static QPointingDevice* touchScreen() {
        static QPointingDevice* device = QTest::createTouchDevice();
        return device;
    }
    // autoCommit is false, so no touch event is sent until commit(), and a test can put several
    // fingers into one event.
    QTest::QTouchEventWidgetSequence fingers() {
        return QTest::touchEvent(&client(), touchScreen(), false);
    }
    // One finger's whole touch: down at the first point, along the others, up
    // at the last.
    void slide(int id, const std::vector<QPoint>& points) {
        auto s = fingers();
        s.press(id, points.front(), &client());
        s.commit();
        for (std::size_t i = 1; i < points.size(); ++i) {
            s.move(id, points[i], &client());
            s.commit();
        }
        s.release(id, points.back(), &client());
        s.commit();
    }
    void tap(int id, QPoint at) { slide(id, {at}); }
    // TouchCancel is sent straight to the client, outside any sequence; a sequence made earlier
    // still holds its own fingers and can send events for them afterwards.
    void cancelTouches() {
        QTouchEvent cancel(QEvent::TouchCancel, touchScreen());
        QCoreApplication::sendEvent(&client(), &cancel);
    }

    // Every tablet event is built with zero tilt and rotation and sent straight to the client,
    // which must accept it; the pressure can vary while everything else stays fixed.
    void pen(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
             const QPointingDevice& device, qreal pressure = 0.5) {
        const QPointF position(at);
        QTabletEvent event(type, &device, position, client().mapToGlobal(position), pressure, 0, 0,
                           0, 0, 0, Qt::NoModifier, button, buttons);
        QCoreApplication::sendEvent(&client(), &event);
        EXPECT_TRUE(event.isAccepted());
    }

    int differingFrom(const graphics::Bitmap& expected) {
        return differingPixels(*painting().picture(), expected);
    }
    bool paintingIsWhite() {
        // With no strokes the expected picture is plain white whatever the colour and width, so
        // black and 1 are arbitrary.
        return differingFrom(expectedPainting(graphics::colours::black, 1, {})) == 0;
    }

    testsupport::TempFolder folder;
    testsupport::RecordingServices services;
    ui::Application app{services};
    // Members are built in declaration order, so folder and services exist before app, screen and
    // router, which are given them.
    app::MainScreen screen{app, [this] { return folder.path(); }};
    ui::PointerRouter router{screen.window(), app};
    std::unique_ptr<host::MainWindow> window;

    // Both devices report position and pressure; they share the stylus device type and differ only
    // in pointer type, Pen against Eraser.
    static constexpr auto caps =
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure;
    QPointingDevice stylus{
        "stylus", 9101, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen, caps,
        1,        3};
    QPointingDevice eraser{"eraser",
                           9102,
                           QInputDevice::DeviceType::Stylus,
                           QPointingDevice::PointerType::Eraser,
                           caps,
                           1,
                           3};
};

// Each case starts from a white painting in black at width 4, runs its preparation, then checks
// once while finger 1 is down and again after it lifts. Some controls act at the press and others
// only at the lift.
TEST_F(TouchAndPenDrawingTest, ATapActsOnEachKindOfControlAsItsRuleSays) {
    constexpr std::size_t red = 2;
    const QPoint dotAt = onPainting(300, 300);
    // The dot is tapped with finger 90, so it never clashes with finger 1, which each case
    // presses.
    const auto drawDot = [&] { tap(90, dotAt); };
    const auto dotOnly = [&] {
        return differingFrom(
                   expectedPainting(graphics::colours::black, 4, {{inPainting(dotAt)}})) == 0;
    };
    struct Case {
        const char* name;
        QPoint at;
        std::function<void()> prepare;
        // Checked while the finger is down, and after it lifts.
        std::function<bool()> whileDown;
        std::function<bool()> afterLift;
    };
    const Case cases[] = {
        {"swatch", swatchCentre(red), [] {},
         [&] {
             // A swatch chooses its colour at the press, and the pen moves to the painting's left
             // edge at the finger's height: x 0, y 225 - 65 = 160.
             return painting().colour() == swatchTable[red].fill &&
                    painting().penPosition() == Point{0, swatchCentre(red).y() - paintingTop};
         },
         [&] { return painting().colour() == swatchTable[red].fill && paintingIsWhite(); }},
        {"width preview", previewCentre(4), [] {},
         [&] {
             // Preview 4 sets width 16, and the pen moves to the painting's bottom edge under the
             // finger, at y = areaHeight.
             return painting().lineWidth() == 16 &&
                    painting().penPosition() ==
                        Point{previewCentre(4).x() - paintingLeft, painting::Painting::areaHeight};
         },
         [&] { return painting().lineWidth() == 16 && paintingIsWhite(); }},
        {"painting", dotAt, [] {}, dotOnly, dotOnly},
        {"clear", centreOf(controls().clearButton), drawDot, dotOnly,
         [&] { return paintingIsWhite(); }},
        {"undo", centreOf(controls().undoButton), drawDot, dotOnly,
         [&] { return paintingIsWhite() && !painting().canUndo() && painting().canRedo(); }},
        {"redo", centreOf(controls().redoButton),
         [&] {
             // The dot is drawn and then undone, so while the finger is down the painting is
             // white, and redo must bring the dot back on the lift.
             drawDot();
             screen.undo();
         },
         [&] { return paintingIsWhite(); },
         [&] { return dotOnly() && painting().canUndo() && !painting().canRedo(); }},
        {"thumbnail", centreOf(*controls().thumbnails[0]), drawDot,
         [&] { return dotOnly() && folder.names().count(storage::slotFiles[0]) == 0; },
         [&] { return paintingIsWhite() && folder.names().count(storage::slotFiles[0]) == 1; }},
        {"stop", centreOf(controls().stopButton), [] {},
         [&] { return services.closeRequests == 0; }, [&] { return services.closeRequests == 1; }},
    };
    // Cases run one after another on one window, so each case's preparation has to start from the
    // reset below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        painting().clearAfresh();
        painting().setColour(graphics::colours::black);
        painting().setLineWidth(4);
        c.prepare();
        auto s = fingers();
        s.press(1, c.at, &client());
        s.commit();
        EXPECT_TRUE(c.whileDown());
        s.release(1, c.at, &client());
        s.commit();
        EXPECT_TRUE(c.afterLift());
    }
    // None of the cases may report an error through the recording services.
    EXPECT_TRUE(services.errors.empty());
}

// The finger went down on the painting, so it stays captured there: crossing a swatch draws
// through it with points outside the area, for example (32 - 65, 225 - 65) = (-33, 160), and
// chooses no colour.
TEST_F(TouchAndPenDrawingTest, AFingerOnThePaintingDrawsAsTheLeftButtonCapturedByIt) {
    const QPoint overRed = swatchCentre(2);
    slide(1, {onPainting(100, 100), onPainting(300, 150), overRed, onPainting(400, 300)});
    const std::vector<Point> stroke{{100, 100}, {300, 150}, inPainting(overRed), {400, 300}};
    EXPECT_EQ(differingFrom(expectedPainting(graphics::colours::black, 4, {stroke})), 0);
    EXPECT_EQ(painting().colour(), graphics::colours::black) << "the swatch it crossed chose";
    EXPECT_EQ(painting().penPosition(), (Point{400, 300}));
    EXPECT_TRUE(painting().canUndo());
    EXPECT_FALSE(painting().inStroke());
}

// Two fingers, 3 and 4, move together in each committed event, each drawing its own line in the
// blue and width 8 chosen by the two taps.
TEST_F(TouchAndPenDrawingTest, TwoFingersDrawTheirOwnLinesAsOneStep) {
    tap(1, swatchCentre(6));  // blue
    tap(2, previewCentre(3)); // width 8
    const std::vector<Point> first{{100, 100}, {150, 110}, {200, 100}, {260, 120}};
    const std::vector<Point> second{{100, 300}, {160, 320}, {220, 300}, {250, 310}};
    auto s = fingers();
    s.press(3, onPainting(100, 100), &client()).press(4, onPainting(100, 300), &client());
    s.commit();
    for (std::size_t i = 1; i < first.size(); ++i) {
        s.move(3, onPainting(first[i].x, first[i].y), &client())
            .move(4, onPainting(second[i].x, second[i].y), &client());
        s.commit();
    }
    // stationary keeps finger 4 in the event while finger 3 lifts, so its stroke stays open.
    s.release(3, onPainting(260, 120), &client()).stationary(4);
    s.commit();
    EXPECT_TRUE(painting().inStroke()) << "the step goes on while a finger draws";
    EXPECT_FALSE(painting().canUndo());
    s.release(4, onPainting(250, 310), &client());
    s.commit();
    EXPECT_FALSE(painting().inStroke());
    EXPECT_EQ(differingFrom(expectedPainting(graphics::colours::blue, 8, {first, second})), 0);

    // A single undo has to remove both lines, since they were drawn as one step.
    tap(5, centreOf(controls().undoButton));
    EXPECT_TRUE(paintingIsWhite()) << "both lines are one step";
    EXPECT_FALSE(painting().canUndo());
}

// The finger goes down on a swatch and is captured by the swatches: passing over the painting only
// moves the pen and draws nothing, and each swatch it reaches becomes the chosen colour.
TEST_F(TouchAndPenDrawingTest, AFingerSlidingOverTheSwatchesChoosesEachAndDrawsNothing) {
    auto s = fingers();
    s.press(1, swatchCentre(0), &client());
    s.commit();
    // Down the left column, across the painting, down the right column.
    for (std::size_t i = 0; i < swatchTable.size(); ++i) {
        SCOPED_TRACE(swatchTable[i].name);
        if (i == 8) {
            s.move(1, onPainting(300, 200), &client());
            s.commit();
            EXPECT_EQ(painting().penPosition(), (Point{300, 200}));
        }
        // The 10-pixel offset inside the swatch shows that the pen follows the finger's own height
        // and not the swatch's centre.
        s.move(1, swatchCentre(i) + QPoint(0, 10), &client());
        s.commit();
        EXPECT_EQ(painting().colour(), swatchTable[i].fill);
        EXPECT_EQ(painting().penPosition().y, swatchCentre(i).y() + 10 - paintingTop);
        EXPECT_EQ(controls().swatches[i]->penColour(), swatchTable[i].highlight);
    }
    // The lift over the last swatch ends the slide, and the painting and undo history must be
    // untouched.
    s.release(1, swatchCentre(15), &client());
    s.commit();
    EXPECT_TRUE(paintingIsWhite());
    EXPECT_FALSE(painting().canUndo());
}

// Finger 1 drew a line and finger 2 has only gone down, leaving a dot; the cancel must end both
// strokes as one step that can be undone.
TEST_F(TouchAndPenDrawingTest, ACancelledTouchDrawsNoFurther) {
    auto s = fingers();
    s.press(1, onPainting(100, 100), &client()).press(2, onPainting(100, 300), &client());
    s.commit();
    s.move(1, onPainting(200, 100), &client()).stationary(2);
    s.commit();
    cancelTouches();
    const graphics::Bitmap drawn =
        expectedPainting(graphics::colours::black, 4, {{{100, 100}, {200, 100}}, {{100, 300}}});
    EXPECT_EQ(differingFrom(drawn), 0);
    EXPECT_FALSE(painting().inStroke()) << "the strokes end with the cancel";
    EXPECT_TRUE(painting().canUndo());

    // Should the system still tell of those fingers, they are gone.
    s.move(1, onPainting(300, 300), &client()).move(2, onPainting(200, 400), &client());
    // Moves and lifts for cancelled fingers must draw nothing more.
    s.commit();
    s.release(1, onPainting(300, 300), &client()).release(2, onPainting(200, 400), &client());
    s.commit();
    EXPECT_EQ(differingFrom(drawn), 0);
}

// A dot is drawn first, so a clear, undo or save that wrongly ran would change the picture, write
// slot file 0, or count a close request.
TEST_F(TouchAndPenDrawingTest, ACancelledTapOnAPictureButtonDoesNothing) {
    tap(1, onPainting(300, 300));
    const graphics::Bitmap dot = expectedPainting(graphics::colours::black, 4, {{{300, 300}}});
    const ui::Image* buttons[] = {&controls().clearButton, &controls().undoButton,
                                  controls().thumbnails[0], &controls().stopButton};
    for (const ui::Image* button : buttons) {
        SCOPED_TRACE(button->name());
        auto s = fingers();
        s.press(2, centreOf(*button), &client());
        s.commit();
        cancelTouches();
        s.release(2, centreOf(*button), &client());
        s.commit();
        EXPECT_EQ(differingFrom(dot), 0);
        EXPECT_EQ(folder.names().count(storage::slotFiles[0]), 0u);
        EXPECT_EQ(services.closeRequests, 0);
        EXPECT_FALSE(button->pressed());
    }
}

// Pressure goes from 0.05 to 1.0 during the stroke, yet the line keeps width 4 all along, and
// crossing the swatch neither breaks the stroke nor chooses red.
TEST_F(TouchAndPenDrawingTest, APenTipDrawsAsTheLeftButtonWhateverThePressure) {
    const QPoint overRed = swatchCentre(2);
    pen(QEvent::TabletPress, onPainting(100, 100), Qt::LeftButton, Qt::LeftButton, stylus, 0.05);
    pen(QEvent::TabletMove, onPainting(300, 150), Qt::NoButton, Qt::LeftButton, stylus, 1.0);
    pen(QEvent::TabletMove, overRed, Qt::NoButton, Qt::LeftButton, stylus, 0.3);
    pen(QEvent::TabletMove, onPainting(400, 300), Qt::NoButton, Qt::LeftButton, stylus, 0.9);
    pen(QEvent::TabletRelease, onPainting(400, 300), Qt::LeftButton, Qt::NoButton, stylus, 0);
    const std::vector<Point> stroke{{100, 100}, {300, 150}, inPainting(overRed), {400, 300}};
    EXPECT_EQ(differingFrom(expectedPainting(graphics::colours::black, 4, {stroke})), 0);
    EXPECT_EQ(painting().colour(), graphics::colours::black);
    EXPECT_FALSE(painting().inStroke());
}

// The middle and right barrel buttons and the eraser end pressed with the left button all count as
// the right button, which the painting does not capture.
TEST_F(TouchAndPenDrawingTest, ABarrelButtonOrTheEraserEndDrawsAsTheRightButton) {
    struct Case {
        const char* name;
        const QPointingDevice* device;
        Qt::MouseButton button;
    };
    const Case cases[] = {
        {"lower barrel button", &stylus, Qt::MiddleButton},
        {"upper barrel button", &stylus, Qt::RightButton},
        {"eraser end", &eraser, Qt::LeftButton},
    };
    const QPoint overRed = swatchCentre(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        painting().clearAfresh();
        // The painting is cleared before each case, so only this case's strokes are compared.
        pen(QEvent::TabletPress, onPainting(100, 100), c.button, c.button, *c.device);
        // Not captured: over a swatch the pen moves to the edge and chooses
        // nothing, as a button is held; back on the painting it draws on from
        // the edge.
        pen(QEvent::TabletMove, overRed, Qt::NoButton, c.button, *c.device);
        pen(QEvent::TabletMove, onPainting(50, 200), Qt::NoButton, c.button, *c.device);
        pen(QEvent::TabletRelease, onPainting(50, 200), c.button, Qt::NoButton, *c.device);
        // Over the swatch the pen went to the left edge at the finger's height, so the line drawn
        // on return starts from there; the press alone left only a dot at (100, 100).
        const Point edge{0, inPainting(overRed).y};
        EXPECT_EQ(differingFrom(expectedPainting(graphics::colours::black, 4,
                                                 {{{100, 100}}, {edge, {50, 200}}})),
                  0);
        EXPECT_EQ(painting().colour(), graphics::colours::black);
        EXPECT_FALSE(painting().inStroke());
    }
}

// Hovering with no button held still chooses: swatch 10 sets the colour and puts the pen at x =
// areaWidth, which this test expects of that swatch's column.
TEST_F(TouchAndPenDrawingTest, APenHoveringChoosesColoursAndWidths) {
    pen(QEvent::TabletMove, swatchCentre(10), Qt::NoButton, Qt::NoButton, stylus);
    EXPECT_EQ(painting().colour(), swatchTable[10].fill);
    EXPECT_EQ(painting().penPosition(),
              (Point{painting::Painting::areaWidth, swatchCentre(10).y() - paintingTop}));
    // Hovering over preview 0 selects width 1, and hovering over the painting then only moves the
    // pen without drawing.
    pen(QEvent::TabletMove, previewCentre(0), Qt::NoButton, Qt::NoButton, stylus);
    EXPECT_EQ(painting().lineWidth(), 1);
    pen(QEvent::TabletMove, onPainting(200, 200), Qt::NoButton, Qt::NoButton, stylus);
    EXPECT_TRUE(paintingIsWhite());
    EXPECT_EQ(painting().penPosition(), (Point{200, 200}));
}

} // namespace
