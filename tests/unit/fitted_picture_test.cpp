// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture brought into the painting: fitted into the area keeping its
// proportions, centred on white, in the painting's pixel form.
#include "graphics/fitted_picture.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

namespace {

using graphics::Bitmap;
using graphics::Rect;
using graphics::Rgb;
using namespace testsupport::colours;

// One placement case: a picture's size and the rectangle it should get in a 600x512 area, as left,
// top, right and bottom, with right and bottom exclusive.
struct PlaceCase {
    const char* what;
    int width, height;
    Rect expected;
};

TEST(FittedPlace, KeepsProportionsAndCentresInTheArea) {
    // A 1x100000 picture would shrink to less than a pixel across, so its width is held at one
    // pixel, at x 299.
    const PlaceCase cases[] = {
        {"the area's own size", 600, 512, {0, 0, 600, 512}},
        {"wide: full width, centred down", 1200, 256, {0, 192, 600, 320}},
        {"tall: full height, centred across", 100, 1024, {275, 0, 325, 512}},
        {"tiny: enlarged to the full width", 3, 2, {0, 56, 600, 456}},
        {"a thread: still a pixel wide", 1, 100000, {299, 0, 300, 512}},
        {"a huge one: shrunk", 40000, 20000, {0, 106, 600, 406}},
    };
    for (const PlaceCase& c : cases) {
        // Worked example: 1200x256 scales by min(600/1200, 512/256) = 0.5 to 600x128, so top is
        // (512 - 128) / 2 = 192 and bottom 320; 3x2 scales by 200 to 600x400, top 56.
        const Rect r = graphics::fittedPlace(c.width, c.height, 600, 512);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

// Two pixels side by side, red and blue: wide, so white above and below.
Bitmap redBlue() {
    // Fitted to 600x512, this 2x1 source becomes 600x300 in rows 106 to 405, each source pixel
    // spanning 300 columns.
    Bitmap source(2, 1, 24);
    source.setPixel(0, 0, red);
    source.setPixel(1, 0, blue);
    return source;
}

class FitIntoForm : public ::testing::Test {
protected:
    // Checks the fitted red and blue halves, 300 pixels high, centred.
    static void expectRedBlueFitted(const Bitmap& fitted) {
        ASSERT_EQ(fitted.width(), 600);
        ASSERT_EQ(fitted.height(), 512);
        // Probes sit on both sides of each edge: the last white row 105 and first red row 106, the
        // red-blue seam at x 299 and 300, and the white rows at top and bottom.
        const struct {
            int x, y;
            Rgb colour;
        } probes[] = {{0, 105, white},  {0, 106, red},     {299, 250, red}, {300, 250, blue},
                      {599, 405, blue}, {599, 406, white}, {300, 0, white}, {300, 511, white}};
        for (const auto& p : probes)
            EXPECT_EQ(fitted.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    }
};

TEST_F(FitIntoForm, TrueColourPaintingGetsATrueColourPicture) {
    const Bitmap form = Bitmap::filled(600, 512, white);
    const Bitmap fitted = graphics::fitIntoForm(redBlue(), 600, 512, form);
    EXPECT_EQ(fitted.bitsPerPixel(), 32);
    expectRedBlueFitted(fitted);
}

TEST_F(FitIntoForm, IndexedPaintingKeepsItsColourTableAndDepth) {
    // The form is smaller than the area: only its depth and colour table carry over to the result,
    // not its size.
    Bitmap form(300, 200, 8);
    form.setPalette({white, black, red, blue});
    const Bitmap fitted = graphics::fitIntoForm(redBlue(), 600, 512, form);
    EXPECT_EQ(fitted.bitsPerPixel(), 8);
    EXPECT_EQ(fitted.palette(), form.palette());
    expectRedBlueFitted(fitted);
    // Colours not in the table take the nearest entry.
    Bitmap orange(1, 1, 24);
    // Orange lies nearest to red among white, black, red and blue, so the fitted pixel takes the
    // red entry.
    orange.setPixel(0, 0, {240, 40, 20});
    EXPECT_EQ(graphics::fitIntoForm(orange, 600, 512, form).pixel(300, 256), red);
}

TEST_F(FitIntoForm, SixteenBitPaintingKeepsItsMasks) {
    Bitmap form(10, 10, 16);
    form.setMasks(graphics::ChannelMasks{0xF800, 0x07E0, 0x001F});
    Bitmap pureRed(1, 1, 24);
    pureRed.setPixel(0, 0, {255, 0, 0});
    const Bitmap fitted = graphics::fitIntoForm(pureRed, 600, 512, form);
    EXPECT_EQ(fitted.bitsPerPixel(), 16);
    EXPECT_EQ(fitted.masks(), form.masks());
    // With these masks, full red sets exactly the red mask's bits and none of green or blue, so
    // the raw pixel equals 0xF800.
    EXPECT_EQ(fitted.rawPixel(300, 256), 0xF800u);
}

} // namespace
