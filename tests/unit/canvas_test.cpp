// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing on pictures: round lines, rectangles, clipping, changed rectangles.
#include "graphics/canvas.h"
#include "graphics/thin_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

using graphics::Bitmap;
using graphics::Canvas;
using graphics::Point;
using graphics::Rect;
using graphics::Rgb;

// On a white picture every black pixel is one drawn by a pen left at its default colour, so these
// tests find what was drawn by looking for black.
constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};

// Scans every pixel; each comparison adds 1 when it matches c and 0 when it does not.
int count(const Bitmap& b, Rgb c) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += b.pixel(x, y) == c;
    return n;
}

// Returns the smallest rectangle holding every pixel of colour c. It grows by uniting one-pixel
// rectangles whose right and bottom edges are exclusive, so a pixel at (3, 7) adds {3, 7, 4, 8}.
// When no pixel matches, the default Rect comes back, which the clipping cases compare with {}.
Rect boundsOf(const Bitmap& b, Rgb c) {
    Rect r;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == c)
                r = r.united({x, y, x + 1, y + 1});
    return r;
}

TEST(CanvasTest, AHorizontalLineCoversItsEndsAndIsAsThickAsThePen) {
    // Traced for width 4: left is 20 - 2 = 18 and the exclusive right is 71 + 1 = 72, so columns
    // 18 to 71 are black. Width 1 gives exactly columns 20 to 70.
    for (int width : {1, 2, 3, 4, 8, 16}) {
        SCOPED_TRACE(width);
        Bitmap b = Bitmap::filled(100, 100, white);
        Canvas c(b);
        c.pen.width = width;
        c.moveTo({20, 50});
        const Rect changed = c.lineTo({70, 50});
        const Rect drawn = boundsOf(b, black);
        // The rectangle that lineTo reports must be exactly what it drew, neither larger nor
        // smaller.
        EXPECT_EQ(changed, drawn);
        EXPECT_EQ(drawn.height(), width);
        // Round ends reach width / 2 beyond the end points.
        EXPECT_EQ(drawn.left, 20 - width / 2);
        // Right edges are exclusive, hence 71 for the end point 70. An even width puts one pixel
        // fewer after the end than before the start: width 2 gives columns 19 to 70.
        EXPECT_EQ(drawn.right, 71 + (width - 1) / 2);
        // lineTo leaves the pen at its end point, so a following lineTo continues from there.
        EXPECT_EQ(c.penPos(), (Point{70, 50}));
    }
}

// Pictures of each depth write their rows in their own way; a wide line must
// cover the same pixels in all of them, clipped ends and short runs included.
TEST(CanvasTest, AWideLineCoversTheSamePixelsAtEveryDepth) {
    struct Line {
        Point from, to;
        int width;
    };
    // Among these lines, some have ends below zero or beyond the 97 by 83 picture and so are
    // clipped, width 27 runs off the right edge, and the last one goes from a point to itself.
    const Line lines[] = {{{20, 50}, {70, 50}, 2},   {{3, 3}, {90, 77}, 5},
                          {{-9, 40}, {50, -7}, 16},  {{60, 60}, {61, 95}, 3},
                          {{88, 10}, {120, 30}, 27}, {{40, 40}, {40, 40}, 9}};
    // Pixels are read back as Rgb, so red is resolved once into the value that drawn pixels are
    // compared against.
    const Rgb red = graphics::colours::red.resolve();
    for (const int depth : {24, 16}) {
        SCOPED_TRACE(depth);
        Bitmap trueColour = Bitmap::filled(97, 83, white);
        // This picture is built at the depth under test rather than filled, so the loop below
        // paints it white one span at a time, using white as encoded for that depth.
        Bitmap other(97, 83, depth);
        for (int y = 0; y < other.height(); ++y)
            other.fillSpan(y, 0, other.width(), other.encode(white));
        for (const Line& line : lines) {
            // Both pictures get the same strokes in the same order, so any difference comes from
            // how a depth writes its pixels.
            for (Bitmap* picture : {&trueColour, &other}) {
                Canvas c(*picture);
                c.pen.colour = graphics::colours::red;
                c.pen.width = line.width;
                c.moveTo(line.from);
                c.lineTo(line.to);
            }
        }
        // Guards against a pass in which nothing was drawn and both pictures are simply white.
        EXPECT_GT(count(other, red), 0);
        // ASSERT stops at the first differing pixel and prints its coordinates, instead of
        // reporting every mismatch.
        for (int y = 0; y < other.height(); ++y)
            for (int x = 0; x < other.width(); ++x)
                ASSERT_EQ(other.pixel(x, y), trueColour.pixel(x, y)) << x << "," << y;
    }
}

TEST(CanvasTest, EdgesAndFarAwayPointsAreClipped) {
    struct Case {
        const char* name;
        Point from;
        Point to;
        Rect expected; // what is drawn, inside a 50 by 40 picture, width 1
    };
    // Traced for "leaves to the right": drawing from (10, 20) stops at the picture's edge, so
    // columns 10 to 49 of row 20 are drawn, which is {10, 20, 50, 21}. The int extremes check that
    // clipping does not overflow. The full diagonal stops at 40 because the picture is only 40
    // rows high.
    const Case cases[] = {
        {"leaves to the left", {10, 20}, {-100, 20}, {0, 20, 11, 21}},
        {"leaves to the right", {10, 20}, {100, 20}, {10, 20, 50, 21}},
        {"leaves at the top", {10, 20}, {10, -100}, {10, 0, 11, 21}},
        {"leaves at the bottom", {10, 20}, {10, 100}, {10, 20, 11, 40}},
        {"crosses from far away", {INT_MIN, 5}, {INT_MAX, 5}, {0, 5, 50, 6}},
        {"diagonal from the corners of the plane",
         {INT_MIN, INT_MIN},
         {INT_MAX, INT_MAX},
         {0, 0, 40, 40}},
        {"wholly outside", {-10, -10}, {-10, 500}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap b = Bitmap::filled(50, 40, white);
        Canvas canvas(b);
        canvas.moveTo(c.from);
        const Rect changed = canvas.lineTo(c.to);
        EXPECT_EQ(boundsOf(b, black), c.expected);
        EXPECT_EQ(changed, c.expected);
    }
}

TEST(CanvasTest, ARectangleFillsWithTheBrushAndFramesWithThePen) {
    Bitmap b = Bitmap::filled(64, 64, white);
    Canvas c(b);
    c.pen.colour = graphics::colours::red;
    c.pen.width = 4;
    c.brush.colour = graphics::colours::blue;
    c.moveTo({7, 9});
    // The rectangle covers the whole picture, so the frame's outer half is clipped and the changed
    // area is the picture itself. The pen was moved first so that the test can show rectangle
    // leaves it where it was.
    EXPECT_EQ(c.rectangle(0, 0, 64, 64), (Rect{0, 0, 64, 64}));
    // A 4-pixel pen centred on the border: two pixels of it fall inside.
    for (int i : {0, 1}) {
        EXPECT_EQ(b.pixel(i, 30), (Rgb{255, 0, 0}));
        EXPECT_EQ(b.pixel(63 - i, 30), (Rgb{255, 0, 0}));
        EXPECT_EQ(b.pixel(30, i), (Rgb{255, 0, 0}));
        EXPECT_EQ(b.pixel(30, 63 - i), (Rgb{255, 0, 0}));
    }
    // Column 2 lies just past the frame's two inner pixels, so it shows the brush.
    EXPECT_EQ(b.pixel(2, 30), (Rgb{0, 0, 255}));
    EXPECT_EQ(c.penPos(), (Point{7, 9}));
}

TEST(CanvasTest, AClearBrushLeavesTheInsideAndAOnePixelPenLiesInside) {
    Bitmap b = Bitmap::filled(20, 20, white);
    Canvas c(b);
    c.brush.style = graphics::BrushStyle::Clear;
    // A one-pixel frame of the 10 by 10 square from 5 to 15 has four sides of 10 pixels that share
    // 4 corners: 40 - 4 = 36 pixels, all inside the exclusive right and bottom edges.
    c.rectangle(5, 5, 15, 15);
    EXPECT_EQ(boundsOf(b, black), (Rect{5, 5, 15, 15}));
    EXPECT_EQ(count(b, black), 36);
}

TEST(CanvasTest, IndexedPicturesTakeTheNearestColourOfTheirTable) {
    // A 4-bit picture with a four-colour table: drawing must turn each colour into a table index
    // and must keep the depth.
    Bitmap b(16, 4, 4);
    b.setPalette({{0, 0, 0}, {255, 255, 255}, {250, 10, 10}, {0, 0, 200}});
    Canvas c(b);
    c.pen.colour = graphics::colours::red;
    c.moveTo({0, 1});
    c.lineTo({15, 1});
    EXPECT_EQ(b.rawPixel(7, 1), 2u);
    EXPECT_EQ(b.bitsPerPixel(), 4);
    c.pen.colour = graphics::colours::navy;
    c.moveTo({3, 3});
    // A line from a point to itself still writes that one pixel. Its neighbour keeps 0, the value
    // the test expects untouched pixels of a new picture to read.
    c.lineTo({3, 3});
    EXPECT_EQ(b.rawPixel(3, 3), 3u);
    EXPECT_EQ(b.rawPixel(4, 3), 0u);
}

TEST(CanvasTest, OperationsReturnTheRectangleTheyChanged) {
    Bitmap b = Bitmap::filled(30, 30, white);
    Canvas c(b);
    c.pen.width = 4;
    c.moveTo({10, 10});
    // A 4-pixel pen at a single point reaches 2 pixels to either side: from 10 - 2 = 8 to 10 + 2 =
    // 12.
    EXPECT_EQ(c.lineTo({10, 10}), (Rect{8, 8, 12, 12}));
    c.moveTo({-50, -50});
    EXPECT_TRUE(c.lineTo({-40, -50}).empty()) << "a line wholly outside changes nothing";
    c.pen.width = 1;
    // A rectangle that reaches past the 30 by 30 picture reports only the part inside it.
    EXPECT_EQ(c.rectangle(25, 25, 40, 40), (Rect{25, 25, 30, 30}));
}

} // namespace

namespace {

// A picture of pixels that mostly differ, none of them red, so a noted old
// value names its pixel and every pixel a red line crosses changes.
Bitmap numbered(int width, int height, int bitsPerPixel) {
    Bitmap b(width, height, bitsPerPixel);
    // Above 8 bits the modulus is 2^24, so each of the 64 * 48 = 3072 pixels used here gets its
    // own index as its raw value. At 8 bits or fewer there are 2^bits - 1 greys and red takes the
    // last index. Values then cycle modulo the grey count and never reach red: at 4 bits the greys
    // are 0 to 14 and red is 15.
    std::uint32_t values = std::uint32_t{1} << 24;
    if (bitsPerPixel <= 8) {
        // Greys, and red last.
        values = (1u << bitsPerPixel) - 1;
        std::vector<Rgb> table;
        for (std::uint32_t i = 0; i < values; ++i)
            table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                             static_cast<std::uint8_t>(i)});
        table.push_back({255, 0, 0});
        b.setPalette(std::move(table));
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setRawPixel(x, y, static_cast<std::uint32_t>(y * width + x) % values);
    return b;
}

} // namespace

TEST(CanvasTest, AThinLineWithNotesDrawsTheSamePixelsAndNotesEachOldValueInOrder) {
    struct Line {
        Point from, to;
    };
    // The cases include a line from a point to itself, lines that start or end outside the 64 by
    // 48 picture, one drawn backwards, and one between the extremes of int.
    const Line lines[] = {{{5, 5}, {60, 20}},           {{60, 5}, {10, 45}}, {{30, 30}, {30, 30}},
                          {{-20, 8}, {90, 8}},          {{7, -50}, {9, 99}}, {{70, 60}, {-5, -5}},
                          {{INT_MIN, 3}, {INT_MAX, 40}}};
    for (const int bitsPerPixel : {32, 24, 8, 4}) {
        for (const Line& line : lines) {
            SCOPED_TRACE(testing::Message()
                         << bitsPerPixel << " bits, (" << line.from.x << "," << line.from.y
                         << ") to (" << line.to.x << "," << line.to.y << ")");
            const Bitmap start = numbered(64, 48, bitsPerPixel);
            // Both copies start from the same picture: one is drawn with plain lineTo, the other
            // with thinLineTo and notes, so the results can be compared pixel by pixel.
            Bitmap plain = start, noted = start;
            Canvas plainCanvas(plain), notedCanvas(noted);
            plainCanvas.pen.width = notedCanvas.pen.width = 1;
            plainCanvas.pen.colour = notedCanvas.pen.colour = graphics::colours::red;
            plainCanvas.moveTo(line.from);
            notedCanvas.moveTo(line.from);

            // The room asked for: no more than a line across the picture takes.
            const std::size_t room =
                graphics::thinLinePixelsAtMost(line.from, line.to, {0, 0, 64, 48});
            EXPECT_LE(room, 64u + 48u + 1u);
            std::vector<graphics::PixelWrite> notes(room);
            // end starts at the first slot of the buffer. thinLineTo moves it past the last note
            // it writes, and the resize below keeps only those notes.
            graphics::PixelWrite* end = notes.data();
            const Rect changed = notedCanvas.thinLineTo(line.to, end);
            // Taking notes must not change the result: the changed rectangle is the same as with
            // plain drawing.
            EXPECT_EQ(changed, plainCanvas.lineTo(line.to));
            EXPECT_EQ(notedCanvas.penPos(), line.to);
            notes.resize(static_cast<std::size_t>(end - notes.data()));

            // Every pixel the line wrote is noted once, with its value before.
            std::size_t written = 0;
            // The start picture holds no red, so every pixel the line wrote now differs from
            // start, and counting the differences counts the writes.
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x) {
                    ASSERT_EQ(noted.rawPixel(x, y), plain.rawPixel(x, y));
                    written += plain.rawPixel(x, y) != start.rawPixel(x, y);
                }
            EXPECT_EQ(notes.size(), written);
            // A note's index is the row-major pixel number in the 64-wide picture, so index 130
            // means x = 2, y = 2. Each note must fall inside the changed rectangle and hold the
            // raw value from before the line.
            for (const graphics::PixelWrite& note : notes) {
                const int x = static_cast<int>(note.index % 64),
                          y = static_cast<int>(note.index / 64);
                ASSERT_TRUE(changed.contains({x, y}));
                EXPECT_EQ(note.raw, start.rawPixel(x, y));
            }
        }
    }
}
