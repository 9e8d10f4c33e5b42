// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The greyed look of a picture button that can do nothing.
#include "graphics/greyed.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using graphics::Bitmap;
using graphics::Rgb;

struct Case {
    const char* name;
    int bitsPerPixel;
    Rgb seeThrough;
};

// Each row of the picture: the see-through colour, white, black, red, a grey
// that fades exactly to a grey see-through colour (128 + 128 / 2 = 192), and
// an indexed entry of the see-through colour under another index.
TEST(GreyedTest, FadesToGreyAndKeepsTheSeeThroughPlacesExactly) {
    const Case cases[] = {
        {"32-bit, magenta", 32, {255, 0, 255}},
        {"32-bit, white", 32, {255, 255, 255}},
        {"32-bit, light grey", 32, {192, 192, 192}},
        {"8-bit, light grey", 8, {192, 192, 192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rgb> colours{c.seeThrough, {255, 255, 255}, {0, 0, 0},
                                       {255, 0, 0},  {128, 128, 128}, c.seeThrough};
        Bitmap picture(static_cast<int>(colours.size()), 2, c.bitsPerPixel);
        if (c.bitsPerPixel == 8)
            picture.setPalette(colours); // the last entry: the same colour, another index
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setRawPixel(x, y,
                                    c.bitsPerPixel == 8 ? static_cast<std::uint32_t>(x)
                                                        : picture.encode(colours[x]));

        const Bitmap out = graphics::greyed(picture);
        ASSERT_EQ(out.bitsPerPixel(), 32);
        ASSERT_EQ(out.width(), picture.width());
        const std::uint32_t seeThrough = out.rawPixel(0, out.height() - 1);
        EXPECT_EQ(out.pixel(0, 1), c.seeThrough);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < out.width(); ++x) {
                SCOPED_TRACE(x);
                const bool wasSeeThrough =
                    picture.rawPixel(x, y) == picture.rawPixel(0, picture.height() - 1);
                EXPECT_EQ(out.rawPixel(x, y) == seeThrough, wasSeeThrough);
                if (wasSeeThrough)
                    continue;
                const Rgb g = out.pixel(x, y);
                EXPECT_TRUE(g.r == g.g && g.g == g.b) << "not grey";
                EXPECT_GE(g.r, 128) << "not faded";
            }
        // Darker stays darker.
        EXPECT_LT(out.pixel(2, 0).r, out.pixel(3, 0).r);
        EXPECT_LT(out.pixel(3, 0).r, out.pixel(1, 0).r);
    }
}

} // namespace
