// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Hovering the palette and the width previews, and parking paintings in the
// slots, with the real pointer.

#include "quarvel_window.h"

#include <filesystem>

namespace e2e {
namespace {

constexpr Rgb maroon{128, 0, 0};

// Client-area positions of the controls around the painting.
constexpr Point blackSwatchOutline{667 + 1, 65 + 30};
constexpr Point redSwatchOutline{1, 65 + 128 + 30};
Point preview(int index) {
    return {65 + 124 + 72 * index + 32, 578 + 32};
}
Point previewFrame(int index) {
    return {65 + 124 + 72 * index + 1, 578 + 20};
}
Point thumbnail(int slot) {
    return {65 + 124 + 72 * (slot - 1) + 32, 32};
}

TEST_F(QuarvelWindow, HoveringChoosesTheColourAndWidthOfTheNextStroke) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    program.hover({redSwatch, preview(3), onPainting({50, 50})});
    program.drag(1, along(onPainting({100, 300}), onPainting({400, 300}), 10));

    const Point origin = program.clientOrigin();
    const Screenshot shot = program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {400, 300}) == red;
    });
    // Width 8: rows 296 to 303 carry the stroke.
    for (int y : {296, 300, 303})
        EXPECT_EQ(paintingPixel(program, shot, {250, y}), red) << y;
    for (int y : {295, 304})
        EXPECT_EQ(paintingPixel(program, shot, {250, y}), white) << y;
    // The red swatch carries its maroon outline; black is a plain square again.
    EXPECT_EQ(shot.at(origin + redSwatchOutline), maroon);
    EXPECT_EQ(shot.at(origin + blackSwatchOutline), black);
    // The width-8 preview is framed in the new colour, the width-4 one no more.
    const Rgb face = shot.at(origin + Point{100, 30});
    EXPECT_EQ(shot.at(origin + previewFrame(3)), red);
    EXPECT_EQ(shot.at(origin + previewFrame(2)), face);
    EXPECT_EQ(shot.at(origin + preview(0)), red) << "the sample lines follow the colour";
}

TEST_F(QuarvelWindow, ARightStrokeOverAColumnComesBackFromTheBorder) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    program.drag(3, {onPainting({100, 200}), {30, 65 + 250}, onPainting({40, 250})});
    const Screenshot shot = program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {40, 250}) == black;
    });
    EXPECT_EQ(paintingPixel(program, shot, {2, 250}), black);
    EXPECT_EQ(paintingPixel(program, shot, {20, 250}), black);
    // Nothing was drawn toward the column while the pointer was over it.
    EXPECT_EQ(paintingPixel(program, shot, {70, 225}), white);
}

TEST_F(QuarvelWindow, APaintingParkedInASlotComesBackAfterARestart) {
    ProgramFolder folder;
    const auto thumbnailShowsTheStroke = [](const Quarvel& p, const Screenshot& s) {
        return s.at(p.clientOrigin() + thumbnail(2)) == black;
    };
    {
        Quarvel program(*x, folder);
        program.hover({preview(4)});
        program.drag(1, along(onPainting({50, 256}), onPainting({550, 256}), 8));
        program.click(1, thumbnail(2));
        const Screenshot shot = program.screenshotWhen(
            [&](const Screenshot& s) { return thumbnailShowsTheStroke(program, s); });
        EXPECT_TRUE(thumbnailShowsTheStroke(program, shot));
        EXPECT_EQ(paintingPixel(program, shot, {300, 256}), white);
        EXPECT_TRUE(std::filesystem::exists(folder.file("BMP2.bmp")));
        program.chooseExitFromFileMenu();
        expectCleanExit(program);
    }
    Quarvel program(*x, folder);
    Screenshot shot = program.screenshotWhen(
        [&](const Screenshot& s) { return thumbnailShowsTheStroke(program, s); });
    EXPECT_TRUE(thumbnailShowsTheStroke(program, shot));
    program.click(1, thumbnail(2));
    shot = program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {300, 256}) == black;
    });
    EXPECT_EQ(paintingPixel(program, shot, {300, 256}), black);
    EXPECT_NE(shot.at(program.clientOrigin() + thumbnail(2)), black);
    EXPECT_FALSE(std::filesystem::exists(folder.file("TempBMP.bmp")));
}

} // namespace
} // namespace e2e
