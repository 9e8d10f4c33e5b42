// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fingers drawing beside the mouse, headless through the router: each line
// goes on from its own last point, and everything drawn together is one step.
#include "main_screen_fixture.h"

#include "graphics/canvas.h"

namespace apptest {
namespace {

using graphics::Point;
using ui::Held;
using ui::PointerButton;

// Fixture that drives fingers as touch events beside the mouse helpers inherited from
// MainScreenTest.
class FingerStrokesTest : public MainScreenTest {
protected:
    void SetUp() override { start(); }

    // Turns a painting point into a window point by adding paintingOrigin, tags it with the
    // finger's id so the router can tell fingers apart, and calls the chosen router handler
    // through the member pointer.
    void finger(void (ui::PointerRouter::*what)(const ui::PointerEvent&), int id,
                Point inPainting) {
        ui::PointerEvent e;
        e.position = {paintingOrigin.x + inPainting.x, paintingOrigin.y + inPainting.y};
        e.id = id;
        (router().*what)(e);
    }
    void down(int id, Point p) { finger(&ui::PointerRouter::touchDown, id, p); }
    void slide(int id, Point p) { finger(&ui::PointerRouter::touchMove, id, p); }
    void up(int id, Point p) { finger(&ui::PointerRouter::touchUp, id, p); }

    // Pixels that differ from white with these black strokes of width 4.
    int differencesFrom(const std::vector<std::vector<Point>>& strokes) {
        // Draws the expected strokes at width 4 on a fresh white 600 x 512 bitmap, starting each
        // at its first point, then counts the painting pixels that differ; 0 means an exact match.
        graphics::Bitmap expected = graphics::Bitmap::filled(600, 512, white);
        graphics::Canvas canvas(expected);
        canvas.pen.width = 4;
        for (const auto& stroke : strokes) {
            canvas.moveTo(stroke.front());
            for (const Point p : stroke)
                canvas.lineTo(p);
        }
        int n = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 600; ++x)
                n += paintingPixel(x, y) != expected.pixel(x, y);
        return n;
    }
};

TEST_F(FingerStrokesTest, AFingerAndTheMouseEachDrawOnFromTheirOwnPoint) {
    painting::Painting& painting = mainScreen().painting();
    pressOnPainting(100, 100);
    down(1, {100, 300});
    moveOnPainting(200, 120, Held::Left);
    slide(1, {200, 320});
    moveOnPainting(300, 100, Held::Left);
    up(1, {200, 320});
    EXPECT_TRUE(painting.inStroke()) << "the mouse still draws";
    // Finger 2 goes down before the mouse is released, so at no moment is nothing drawing.
    down(2, {400, 300});
    release({paintingOrigin.x + 300, paintingOrigin.y + 100}, PointerButton::Left);
    EXPECT_TRUE(painting.inStroke()) << "a finger still draws";
    slide(2, {500, 400});
    up(2, {500, 400});
    EXPECT_FALSE(painting.inStroke());

    // Each stroke starts from its own pointer's first point, never from another pointer's last
    // one.
    EXPECT_EQ(differencesFrom({{{100, 100}, {200, 120}, {300, 100}},
                               {{100, 300}, {200, 320}},
                               {{400, 300}, {500, 400}}}),
              0);
    mainScreen().undo();
    EXPECT_EQ(countPaintingPixels(white), 600 * 512) << "all of it was one step";
}

TEST_F(FingerStrokesTest, AStepEndedUnderADrawingFingerLetsItGoOnInANewOne) {
    down(1, {100, 100});
    slide(1, {200, 100});
    // The undo ends the open step while finger 1 is still down; its next slide then starts a new
    // step from {200, 100}, its last point. So only that segment is expected, and one more undo
    // whitens the painting.
    mainScreen().undo(); // as a second finger's tap on the undo picture would
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
    slide(1, {200, 200});
    up(1, {200, 200});
    EXPECT_EQ(differencesFrom({{{200, 100}, {200, 200}}}), 0);
    mainScreen().undo();
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
}

} // namespace
} // namespace apptest
