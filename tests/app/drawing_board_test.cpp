// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The painting and its pen, driven headless through the router.
#include "main_screen_fixture.h"

namespace apptest {
namespace {

using graphics::Point;
using graphics::Rect;
using ui::Held;
using ui::PointerButton;

// The smallest rectangle holding every pixel of the colour.
Rect boundsOf(const graphics::Bitmap& b, graphics::Rgb colour) {
    Rect r;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == colour)
                r = r.united({x, y, x + 1, y + 1});
    return r;
}

class DrawingBoardTest : public MainScreenTest {
protected:
    void SetUp() override { start(); }
};

TEST_F(DrawingBoardTest, StartsWhiteWithABlackPenOfWidthFourAtTheOrigin) {
    const graphics::Bitmap& p = *controls().painting.picture();
    EXPECT_EQ(p.width(), 600);
    EXPECT_EQ(p.height(), 512);
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    EXPECT_EQ(mainScreen().painting().lineWidth(), 4);
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{0, 0}));
    EXPECT_TRUE(services.errors.empty());
}

TEST_F(DrawingBoardTest, APressLeavesARoundDotAsWideAsTheLine) {
    // Pixels whose centre lies within width / 2 of the point.
    struct Case {
        int width;
        int pixels;
    };
    for (const Case c : {Case{1, 1}, Case{2, 4}, Case{4, 12}, Case{8, 52}, Case{16, 208}}) {
        SCOPED_TRACE(c.width);
        mainScreen().clearPainting();
        mainScreen().painting().setLineWidth(c.width);
        pressOnPainting(100, 200);
        const Rect dot = boundsOf(*controls().painting.picture(), black);
        EXPECT_EQ(dot.width(), c.width);
        EXPECT_EQ(dot.height(), c.width);
        EXPECT_TRUE(dot.contains({100, 200}));
        // Round, not square: the corners stay white once the dot is wide enough.
        if (c.width >= 4) {
            EXPECT_EQ(paintingPixel(100 - c.width / 2, 200 - c.width / 2), white);
            EXPECT_EQ(paintingPixel(100 + c.width / 2 - 1, 200 + c.width / 2 - 1), white);
        }
        EXPECT_EQ(countPaintingPixels(black), c.pixels);
        EXPECT_EQ(mainScreen().painting().penPosition(), (Point{100, 200}));
    }
}

TEST_F(DrawingBoardTest, EveryButtonPressLeavesADot) {
    for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle}) {
        mainScreen().clearPainting();
        pressOnPainting(300, 300, b);
        release({65 + 300, 65 + 300}, b);
        EXPECT_EQ(countPaintingPixels(black), 12);
    }
}

TEST_F(DrawingBoardTest, OnlyTheLeftOrRightButtonDraws) {
    struct Case {
        const char* name;
        std::uint8_t shift;
        bool draws;
    };
    const Case cases[] = {
        {"none", 0, false},
        {"middle", Held::Middle, false},
        {"shift", Held::Shift, false},
        {"ctrl", Held::Ctrl, false},
        {"alt", Held::Alt, false},
        {"left", Held::Left, true},
        {"right", Held::Right, true},
        {"left and right", Held::Left | Held::Right, true},
        {"right and shift", Held::Right | Held::Shift, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainScreen().clearPainting();
        moveOnPainting(100, 100);
        moveOnPainting(200, 100, c.shift);
        EXPECT_EQ(paintingPixel(150, 100) == black, c.draws);
        EXPECT_EQ(mainScreen().painting().penPosition(), (Point{200, 100}));
    }
}

TEST_F(DrawingBoardTest, LinesJoinWithoutGaps) {
    const Point path[] = {{10, 10}, {200, 37}, {210, 300}, {15, 480}, {590, 500}};
    for (int width : {1, 4, 16}) {
        SCOPED_TRACE(width);
        mainScreen().clearPainting();
        mainScreen().painting().setLineWidth(width);
        moveOnPainting(path[0].x, path[0].y);
        for (const Point& p : path)
            moveOnPainting(p.x, p.y, Held::Left);
        // Walk each segment in small steps: the pixel nearest to every point on
        // it is covered, or for a thin line one of its neighbours.
        const int reach = width == 1 ? 1 : 0;
        for (std::size_t i = 1; i < std::size(path); ++i)
            for (int step = 0; step <= 200; ++step) {
                const double t = step / 200.0;
                const int x = static_cast<int>(path[i - 1].x + (path[i].x - path[i - 1].x) * t);
                const int y = static_cast<int>(path[i - 1].y + (path[i].y - path[i - 1].y) * t);
                bool covered = false;
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx)
                        covered = covered || paintingPixel(x + dx, y + dy) == black;
                ASSERT_TRUE(covered) << x << "," << y;
            }
    }
}

TEST_F(DrawingBoardTest, ALeftStrokeDraggedOutOfTheWindowComesBackAcrossTheBorder) {
    mainScreen().painting().setLineWidth(1);
    pressOnPainting(100, 100);
    // Far outside the window, beyond any sane coordinate: the painting keeps the
    // capture and the stroke goes on toward the pointer.
    moveOnPainting(-2'000'000'000, 100, Held::Left);
    EXPECT_EQ(paintingPixel(0, 100), black);
    moveOnPainting(-2'000'000'000, 300, Held::Left);
    moveOnPainting(50, 300, Held::Left);
    for (int x = 0; x <= 50; ++x)
        EXPECT_EQ(paintingPixel(x, 300), black) << x;
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{50, 300}));
}

TEST_F(DrawingBoardTest, ARightStrokeOverAColumnReentersFromTheBorder) {
    mainScreen().painting().setLineWidth(1);
    moveOnPainting(100, 100);
    moveOnPainting(20, 100, Held::Right);
    // Over the left column, at painting row 250: no capture, the swatch sees it.
    move({30, 65 + 250}, Held::Right);
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{0, 250}));
    moveOnPainting(40, 250, Held::Right);
    for (int x = 0; x <= 40; ++x)
        EXPECT_EQ(paintingPixel(x, 250), black) << x;
    // Nothing was drawn between where the pointer left and where it came back.
    EXPECT_EQ(paintingPixel(10, 175), white);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
}

TEST_F(DrawingBoardTest, MovesAroundThePaintingPutThePenOnItsBorder) {
    struct Case {
        const char* where;
        Point client;
        Point pen;
    };
    const Case cases[] = {
        {"left column", {10, 65 + 300}, {0, 300}},
        {"right column", {700, 65 + 17}, {600, 17}},
        {"top strip between thumbnails", {65 + 5, 30}, {5, 0}},
        {"thumbnail 3", {65 + 268 + 10, 30}, {278, 0}},
        {"bottom strip between previews", {65 + 599, 600}, {599, 512}},
        {"preview 5", {65 + 412 + 63, 630}, {475, 512}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        moveOnPainting(300, 300);
        move(c.client);
        EXPECT_EQ(mainScreen().painting().penPosition(), c.pen);
    }
}

TEST_F(DrawingBoardTest, MovesOverPicturesBevelsBackgroundAndOutsideLeaveThePen) {
    const Point places[] = {{30, 30},   {700, 30}, {64, 300}, {666, 300}, {300, 64}, {300, 577},
                            {665, 300}, {30, 620}, {-5, 300}, {300, -20}, {900, 900}};
    for (const Point& p : places) {
        moveOnPainting(123, 321);
        move(p);
        EXPECT_EQ(mainScreen().painting().penPosition(), (Point{123, 321})) << p.x << "," << p.y;
    }
}

TEST_F(DrawingBoardTest, ALeftPressOnAColumnDraggedAcrossThePaintingDrawsNothing) {
    press({30, 65 + 100}, PointerButton::Left, Held::Left);
    move({65 + 300, 65 + 100}, Held::Left);
    move({65 + 400, 65 + 400}, Held::Left);
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
    // The pressed swatch keeps moving the pen along the left edge.
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{0, 400}));
    release({65 + 400, 65 + 400}, PointerButton::Left);
}

TEST_F(DrawingBoardTest, ClearingWhitensAndKeepsThePen) {
    mainScreen().painting().setLineWidth(16);
    pressOnPainting(300, 300);
    moveOnPainting(500, 100, Held::Left);
    mainScreen().clearPainting();
    EXPECT_EQ(countPaintingPixels(white), 600 * 512);
    EXPECT_EQ(mainScreen().painting().lineWidth(), 16);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{500, 100}));
    moveOnPainting(500, 200, Held::Left);
    EXPECT_EQ(paintingPixel(500, 150), black);
}

// Pictures of other sizes fill the painting stretched; ink lands under the
// pointer, with a pen as wide on screen as on a picture of the painting's size.
struct PictureSize {
    int width;
    int height;
};
constexpr PictureSize otherSizes[] = {{600, 512}, {300, 256}, {800, 600}, {1200, 1024}, {64, 48}};

// The picture pixel under a painting point.
Point pixelUnder(const PictureSize& size, int x, int y) {
    return {x * size.width / 600, y * size.height / 512};
}

TEST_F(DrawingBoardTest, StrokesAndDotsLandUnderThePointerOnAPictureOfAnySize) {
    for (const PictureSize& size : otherSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        mainScreen().painting().replace(graphics::Bitmap::filled(size.width, size.height, white));
        mainScreen().painting().setLineWidth(4);
        pressOnPainting(100, 100);
        release({165, 165}, PointerButton::Left);
        const Point dot = pixelUnder(size, 100, 100);
        EXPECT_EQ(paintingPixel(dot.x, dot.y), black);
        pressOnPainting(200, 300);
        moveOnPainting(500, 450, Held::Left);
        const Point end = pixelUnder(size, 500, 450);
        EXPECT_EQ(paintingPixel(end.x, end.y), black);
        // Dragged on past the right edge, the line goes on to the picture's own
        // border, and the pen follows the pointer past it.
        moveOnPainting(700, 450, Held::Left);
        release({765, 515}, PointerButton::Left);
        EXPECT_EQ(paintingPixel(size.width - 1, end.y), black);
        EXPECT_EQ(mainScreen().painting().penPosition(), pixelUnder(size, 700, 450));
        // Over the strip below, the pen goes to the bottom edge: the picture's.
        move({65 + 300, 65 + 512 + 10});
        EXPECT_EQ(mainScreen().painting().penPosition(), (Point{size.width / 2, size.height}));
        // On screen the dot is under the pointer, and about four pixels wide
        // whatever the picture's size (a 64 x 48 picture's pixels are larger).
        const graphics::Bitmap shown = screen();
        EXPECT_EQ(shown.pixel(165, 165), black);
        if (size.width >= 300) {
            EXPECT_EQ(shown.pixel(165 + 5, 165), white);
            EXPECT_EQ(shown.pixel(165 - 5, 165), white);
            EXPECT_EQ(shown.pixel(165, 165 + 5), white);
        }
        // The line's middle is under the pointer's path too.
        EXPECT_EQ(shown.pixel(65 + 350, 65 + 375), black);
        EXPECT_EQ(controls().painting.picture()->width(), size.width);
    }
}

TEST_F(DrawingBoardTest, ClearWhitensAPictureOfAnySizeWholeAndUndoBringsItBack) {
    for (const PictureSize& size : otherSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        // A picture of another program's, 24 bits per pixel, in stripes.
        graphics::Bitmap picture(size.width, size.height, 24);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                picture.setPixel(
                    x, y,
                    graphics::Rgb{static_cast<std::uint8_t>(x), 40, static_cast<std::uint8_t>(y)});
        const graphics::Bitmap before = picture;
        mainScreen().painting().replace(std::move(picture));
        mainScreen().clearPainting();
        const graphics::Bitmap& cleared = *mainScreen().painting().picture();
        EXPECT_EQ(cleared.width(), size.width);
        EXPECT_EQ(cleared.height(), size.height);
        EXPECT_EQ(cleared.bitsPerPixel(), 24);
        EXPECT_EQ(countPaintingPixels(white), size.width * size.height);
        mainScreen().undo();
        EXPECT_TRUE(graphics::samePixels(*mainScreen().painting().picture(), before));
        mainScreen().redo();
        EXPECT_EQ(countPaintingPixels(white), size.width * size.height);
    }
}

} // namespace
} // namespace apptest
