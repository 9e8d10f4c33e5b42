// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Showing pictures at another size: averages when shrinking, nearest pixel when
// enlarging, every pixel format, clipping, see-through pixels, and the repaint
// rectangle of a change to a picture shown shrunk.
#include "graphics/canvas.h"
#include "graphics/picture_scaling.h"
#include "ui/control.h"
#include "ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using graphics::Bitmap;
using graphics::Canvas;
using graphics::ChannelMasks;
using graphics::PicturePlacement;
using graphics::Point;
using graphics::Rect;
using graphics::Rgb;

constexpr Rgb white{255, 255, 255};
constexpr Rgb black{0, 0, 0};
constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb magenta{255, 0, 255};

constexpr int paintingWidth = 600;
constexpr int paintingHeight = 512;
constexpr int thumbnailSize = 64;

int darkest(Rgb c) {
    return std::min({c.r, c.g, c.b});
}

// A picture shown in full at `width` x `height` on a magenta target of that size.
Bitmap shown(const Bitmap& picture, int width, int height, bool transparent = false) {
    Bitmap target = Bitmap::filled(width, height, magenta);
    graphics::drawPicture(
        target, {0, 0, width, height}, picture,
        {{0, 0, picture.width(), picture.height()}, {0, 0, width, height}, transparent});
    return target;
}

Bitmap thumbnailOf(const Bitmap& painting) {
    return shown(painting, thumbnailSize, thumbnailSize);
}

// The thumbnail pixels that show some of the picture pixels in `r`.
Rect thumbnailPixelsOf(const Rect& r) {
    const auto lo = [](int v, int size) { return v * thumbnailSize / size; };
    const auto hi = [](int v, int size) { return (v * thumbnailSize + size - 1) / size; };
    return {lo(r.left, paintingWidth), lo(r.top, paintingHeight), hi(r.right, paintingWidth),
            hi(r.bottom, paintingHeight)};
}

// Without its first and last column and row, where it spans three or more.
Rect inner(const Rect& r) {
    const int dx = r.width() >= 3 ? 1 : 0, dy = r.height() >= 3 ? 1 : 0;
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

Bitmap paintingWith(const std::function<Rect(Canvas&)>& draw, Rect& drawn) {
    Bitmap painting = Bitmap::filled(paintingWidth, paintingHeight, white);
    Canvas canvas(painting);
    drawn = draw(canvas);
    return painting;
}

TEST(PictureScalingTest, ThinMarksStayVisibleInTheThumbnail) {
    struct Case {
        const char* name;
        std::function<Rect(Canvas&)> draw;
        int faintest; // the lightest that the darkest pixel of a column or row may be
    };
    // Placed between the pixels that picking every ninth column and eighth row
    // would show, where they vanished before.
    const Case cases[] = {
        {"vertical line, width 1",
         [](Canvas& c) {
             c.moveTo({100, 40});
             return c.lineTo({100, 470});
         },
         230},
        {"horizontal line, width 1",
         [](Canvas& c) {
             c.moveTo({40, 101});
             return c.lineTo({560, 101});
         },
         230},
        {"diagonal line, width 1",
         [](Canvas& c) {
             c.moveTo({14, 12});
             return c.lineTo({586, 492});
         },
         // A slanted line crosses each pixel in a part of it.
         240},
        {"dot, width 4",
         [](Canvas& c) {
             c.pen.width = 4;
             c.moveTo({305, 253});
             return c.lineTo({305, 253});
         },
         220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect drawn;
        const Bitmap painting = paintingWith(c.draw, drawn);
        const Bitmap thumbnail = thumbnailOf(painting);
        const Rect touched = thumbnailPixelsOf(drawn);
        ASSERT_FALSE(touched.empty());
        // Along the mark every thumbnail column and row shows it clearly (the
        // ends of a line may cover a pixel only in part)...
        const Rect along = inner(touched);
        for (int x = along.left; x < along.right; ++x) {
            int darkestInColumn = 255;
            for (int y = along.top; y < along.bottom; ++y)
                darkestInColumn = std::min(darkestInColumn, darkest(thumbnail.pixel(x, y)));
            EXPECT_LE(darkestInColumn, c.faintest) << "column " << x;
        }
        for (int y = along.top; y < along.bottom; ++y) {
            int darkestInRow = 255;
            for (int x = along.left; x < along.right; ++x)
                darkestInRow = std::min(darkestInRow, darkest(thumbnail.pixel(x, y)));
            EXPECT_LE(darkestInRow, c.faintest) << "row " << y;
        }
        // ...and nothing spreads beyond the pixels that cover it.
        for (int y = 0; y < thumbnailSize; ++y) {
            for (int x = 0; x < thumbnailSize; ++x) {
                if (!touched.contains({x, y})) {
                    ASSERT_EQ(thumbnail.pixel(x, y), white) << x << ", " << y;
                }
            }
        }
    }
}

TEST(PictureScalingTest, TheAverageWeighsPartlyCoveredPixels) {
    // Three columns shown in two: the middle column is half in each.
    Bitmap picture(3, 1, 32);
    picture.setPixel(0, 0, black);
    picture.setPixel(1, 0, white);
    picture.setPixel(2, 0, {90, 90, 90});
    const Bitmap target = shown(picture, 2, 1);
    // (0 * 1 + 255 * 0.5) / 1.5 = 85; (255 * 0.5 + 90 * 1) / 1.5 = 145
    EXPECT_EQ(target.pixel(0, 0), (Rgb{85, 85, 85}));
    EXPECT_EQ(target.pixel(1, 0), (Rgb{145, 145, 145}));
}

Bitmap picture(int width, int height, int bitsPerPixel, std::optional<ChannelMasks> masks = {}) {
    Bitmap b(width, height, bitsPerPixel);
    if (bitsPerPixel <= 8) {
        std::vector<Rgb> palette{black, white, red, blue, {1, 2, 3}, {254, 127, 33}};
        palette.resize(bitsPerPixel == 1 ? 2 : 1u << bitsPerPixel, Rgb{7, 7, 7});
        b.setPalette(palette);
    }
    b.setMasks(masks);
    return b;
}

struct Format {
    const char* name;
    int bitsPerPixel;
    std::optional<ChannelMasks> masks;
};
const Format formats[] = {
    {"1 bit", 1, {}},
    {"4 bits", 4, {}},
    {"8 bits", 8, {}},
    {"16 bits, 5-5-5", 16, {}},
    {"16 bits, 5-6-5 masks", 16, ChannelMasks{0xF800, 0x07E0, 0x001F}},
    {"24 bits", 24, {}},
    {"32 bits", 32, {}},
    {"32 bits, masks", 32, ChannelMasks{0x0000FF00, 0x00FF0000, 0xFF000000}},
};

TEST(PictureScalingTest, OneColourStaysExactlyThatColourAtEverySize) {
    const struct {
        int width, height, shownWidth, shownHeight;
    } sizes[] = {{600, 512, 64, 64}, {7, 5, 3, 2}, {1000, 3, 1, 1}, {5, 5, 5, 5}, {3, 2, 7, 5}};
    for (const Format& f : formats)
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << f.name << ", " << s.width << "x" << s.height
                                            << " shown " << s.shownWidth << "x" << s.shownHeight);
            Bitmap p = picture(s.width, s.height, f.bitsPerPixel, f.masks);
            const Rgb colour = f.bitsPerPixel == 1 ? white : Rgb{254, 127, 33};
            const std::uint32_t raw = p.encode(colour);
            for (int y = 0; y < s.height; ++y)
                p.fillSpan(y, 0, s.width, raw);
            const Rgb expected = p.pixel(0, 0);
            const Bitmap target = shown(p, s.shownWidth, s.shownHeight);
            for (int y = 0; y < s.shownHeight; ++y)
                for (int x = 0; x < s.shownWidth; ++x)
                    ASSERT_EQ(target.pixel(x, y), expected) << x << ", " << y;
        }
}

TEST(PictureScalingTest, EveryFormatIsAveragedFromItsOwnColours) {
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        Bitmap p = picture(2, 2, f.bitsPerPixel, f.masks);
        const bool twoColours = f.bitsPerPixel == 1;
        p.setPixel(0, 0, black);
        p.setPixel(1, 0, white);
        p.setPixel(0, 1, twoColours ? white : red);
        p.setPixel(1, 1, twoColours ? white : blue);
        // 1 bit: (0 + 3 * 255) / 4 = 191.25; else r (255 + 255) / 4, g 255 / 4, b (255 + 255) / 4
        const Rgb expected = twoColours ? Rgb{191, 191, 191} : Rgb{128, 64, 128};
        EXPECT_EQ(shown(p, 1, 1).pixel(0, 0), expected);
    }
}

TEST(PictureScalingTest, EnlargingShowsEachPixelAsASharpBlock) {
    // Four distinct colours in a 4 x 4 checkerboard, in every format that
    // holds them, shown at 100, 150, 200 % and with each axis scaled alike or
    // differently.
    const Rgb colours[] = {black, white, red, blue};
    const struct { int width, height; } sizes[] = {{4, 4}, {6, 6}, {8, 8}, {9, 5}};
    for (const Format& f : formats) {
        if (f.bitsPerPixel == 1)
            continue;
        Bitmap p = picture(4, 4, f.bitsPerPixel, f.masks);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.setPixel(x, y, colours[(x + 2 * y) % 4]);
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << f.name << ", " << s.width << "x" << s.height);
            const Bitmap target = shown(p, s.width, s.height);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    ASSERT_EQ(target.pixel(x, y),
                              colours[(x * 4 / s.width + 2 * (y * 4 / s.height)) % 4])
                        << x << ", " << y;
        }
    }
}

TEST(PictureScalingTest, AxesScaleOnTheirOwn) {
    // Shrunk across, enlarged down: pairs of columns averaged, rows repeated.
    Bitmap p = picture(4, 2, 32);
    const Rgb row0[] = {black, white, red, red};
    const Rgb row1[] = {blue, blue, white, white};
    for (int x = 0; x < 4; ++x) {
        p.setPixel(x, 0, row0[x]);
        p.setPixel(x, 1, row1[x]);
    }
    const Bitmap target = shown(p, 2, 4);
    const Rgb expected[4][2] = {
        {{128, 128, 128}, red}, {{128, 128, 128}, red}, {blue, white}, {blue, white}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(target.pixel(x, y), expected[y][x]) << x << ", " << y;
}

TEST(PictureScalingTest, OnlyPixelsInsideTheClipAreDrawnAndTheyMatchAFullDraw) {
    Rect drawn;
    const Bitmap painting = paintingWith(
        [](Canvas& c) {
            c.pen.width = 3;
            c.moveTo({0, 0});
            return c.lineTo({599, 511});
        },
        drawn);
    struct Case {
        const char* name;
        Rect destination; // on a 100 x 80 target
        Rect clip;
    };
    const Case cases[] = {
        {"clip inside, shrunk", {10, 10, 74, 74}, {20, 15, 40, 60}},
        {"clip beyond the target", {10, 10, 74, 74}, {50, 50, 500, 500}},
        {"destination partly off the target", {-20, 40, 44, 104}, {-100, -100, 200, 200}},
        {"enlarged, off the target", {-600, -500, 600, 524}, {0, 30, 100, 31}},
        {"empty clip", {10, 10, 74, 74}, {30, 30, 30, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePlacement placement{{0, 0, paintingWidth, paintingHeight}, c.destination};
        Bitmap full = Bitmap::filled(100, 80, magenta);
        graphics::drawPicture(full, {0, 0, 100, 80}, painting, placement);
        Bitmap clipped = Bitmap::filled(100, 80, magenta);
        graphics::drawPicture(clipped, c.clip, painting, placement);
        const Rect inside = c.clip.intersected(c.destination);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(clipped.pixel(x, y), inside.contains({x, y}) ? full.pixel(x, y) : magenta)
                    << x << ", " << y;
    }
}

TEST(PictureScalingTest, APartOfThePictureFillsTheDestination) {
    Bitmap p = picture(4, 4, 24);
    for (int y = 0; y < 4; ++y)
        p.fillSpan(y, 0, 4, p.encode(y < 2 ? black : white));
    p.setPixel(3, 3, red);
    Bitmap target = Bitmap::filled(4, 4, magenta);
    // The bottom-right 2 x 2 (white, white / white, red) shown at 4 x 4.
    graphics::drawPicture(target, {0, 0, 4, 4}, p, {{2, 2, 4, 4}, {0, 0, 4, 4}});
    EXPECT_EQ(target.pixel(0, 0), white);
    EXPECT_EQ(target.pixel(3, 3), red);
    EXPECT_EQ(target.pixel(2, 2), red);
    EXPECT_EQ(target.pixel(1, 3), white);
    // A part reaching beyond the picture draws nothing.
    Bitmap untouched = Bitmap::filled(4, 4, magenta);
    graphics::drawPicture(untouched, {0, 0, 4, 4}, p, {{2, 2, 5, 4}, {0, 0, 4, 4}});
    EXPECT_TRUE(graphics::samePixels(untouched, Bitmap::filled(4, 4, magenta)));
}

TEST(PictureScalingTest, SeeThroughPixelsShowWhatIsBehind) {
    // The bottom-left pixel's colour (white) is see-through.
    Bitmap p = picture(4, 2, 8);
    for (int y = 0; y < 2; ++y)
        p.fillSpan(y, 0, 4, p.encode(white));
    p.setPixel(1, 0, black);
    p.setPixel(2, 0, black);
    p.setPixel(3, 0, black);
    p.setPixel(3, 1, black);

    const Bitmap atSize = shown(p, 4, 2, true);
    const Rgb expectedAtSize[2][4] = {{magenta, black, black, black},
                                      {magenta, magenta, magenta, black}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(atSize.pixel(x, y), expectedAtSize[y][x]) << x << ", " << y;

    // Shrunk to 2 x 1: a quarter and three quarters of each pixel are drawn.
    const Bitmap shrunk = shown(p, 2, 1, true);
    EXPECT_EQ(shrunk.pixel(0, 0), (Rgb{191, 0, 191})); // 3/4 magenta, 1/4 black
    EXPECT_EQ(shrunk.pixel(1, 0), (Rgb{64, 0, 64}));   // 1/4 magenta
}

// Draws on the picture of an Image shown at another size and checks that the
// rectangles it asks to repaint hold every pixel whose look changed.
TEST(PictureScalingTest, ARepaintAfterDrawingCoversEveryPixelItChanges) {
    struct Case {
        const char* name;
        Rect bounds;
        int pictureWidth, pictureHeight;
        Point from, to;
        int penWidth;
    };
    const Case cases[] = {
        {"thumbnail, thin line", {10, 5, 74, 69}, 600, 512, {100, 40}, {103, 300}, 1},
        {"thumbnail, dot on a pixel edge", {10, 5, 74, 69}, 600, 512, {375, 255}, {375, 255}, 2},
        {"thumbnail, dot at the corner", {10, 5, 74, 69}, 600, 512, {599, 511}, {599, 511}, 1},
        {"enlarged", {0, 0, 600, 512}, 400, 300, {33, 20}, {34, 20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Window window("Window", "test", 700, 600);
        auto& image = window.add<ui::Image>("Image", c.bounds, ui::Cursor::Arrow,
                                            ui::Image::Options{true, false});
        Bitmap picture = Bitmap::filled(c.pictureWidth, c.pictureHeight, white);
        image.show(&picture);
        Bitmap before = Bitmap::filled(700, 600, magenta);
        ui::renderWindow(window, before, {0, 0, 700, 600});
        Rect repaint;
        window.setRepaintListener([&](const Rect& r) { repaint = repaint.united(r); });
        graphics::Canvas canvas(picture);
        canvas.pen.width = c.penWidth;
        canvas.moveTo(c.from);
        image.pictureChanged(canvas.lineTo(c.to));
        Bitmap after = Bitmap::filled(700, 600, magenta);
        ui::renderWindow(window, after, {0, 0, 700, 600});
        int changed = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 700; ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    ASSERT_TRUE(repaint.contains({x, y})) << x << ", " << y;
                }
        EXPECT_GT(changed, 0);
    }
}

} // namespace
