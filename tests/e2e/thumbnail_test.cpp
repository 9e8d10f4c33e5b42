// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A drawing parked in a slot is recognisable in its 64 x 64 thumbnail: thin
// lines are averaged into the thumbnail, not dropped between sampled pixels.

#include "quarvel_window.h"

#include <algorithm>
#include <filesystem>

namespace e2e {
namespace {

// Thumbnail 1 in the top strip, and the width-4 preview in the bottom strip.
constexpr Point thumbnailOrigin{65 + 124, 0};
constexpr Point thumbnailCentre{65 + 124 + 32, 32};
constexpr Point widthFourPreview{65 + 124 + 72 * 2 + 32, 578 + 32};

// The painting position at the middle of a thumbnail pixel, so that a line
// of width 4 drawn there falls inside that pixel: columns are 600 / 64 painting
// pixels wide, rows 512 / 64 high.
int paintingX(int thumbnailColumn) {
    return (2 * thumbnailColumn + 1) * 600 / 128;
}
int paintingY(int thumbnailRow) {
    return thumbnailRow * 8 + 4;
}
Point at(int column, int row) {
    return onPainting({paintingX(column), paintingY(row)});
}

// The house, in thumbnail columns and rows.
constexpr int leftWall = 16, rightWall = 48, ceiling = 28, floorRow = 60, roofTop = 8;
constexpr int doorLeft = 29, doorRight = 35, doorTop = 46;

bool dark(Rgb c) {
    return std::max({c.r, c.g, c.b}) <= 200;
}
bool light(Rgb c) {
    return std::min({c.r, c.g, c.b}) >= 230;
}

class Thumbnail {
public:
    Thumbnail(const Quarvel& program, const Screenshot& shot) : program_(program), shot_(shot) {}
    Rgb operator()(int column, int row) const {
        return shot_.at(program_.clientOrigin() + thumbnailOrigin + Point{column, row});
    }

private:
    const Quarvel& program_;
    const Screenshot& shot_;
};

TEST_F(QuarvelWindow, AHouseDrawnAtWidthFourIsRecognisableInItsThumbnail) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    program.hover({widthFourPreview});
    // Walls, floor and ceiling; the roof; the door.
    program.drag(1, {at(leftWall, ceiling), at(leftWall, floorRow), at(rightWall, floorRow),
                     at(rightWall, ceiling), at(leftWall, ceiling)});
    program.drag(1, {at(leftWall, ceiling), at(32, roofTop), at(rightWall, ceiling)});
    program.drag(1, {at(doorLeft, floorRow), at(doorLeft, doorTop), at(doorRight, doorTop),
                     at(doorRight, floorRow)});
    program.click(1, thumbnailCentre);

    const Screenshot shot = program.screenshotWhen(
        [&](const Screenshot& s) { return dark(Thumbnail(program, s)(leftWall, 40)); });
    const Thumbnail thumbnail(program, shot);
    ASSERT_TRUE(std::filesystem::exists(folder.file("BMP1.bmp"))) << "the house was not parked";
    EXPECT_EQ(paintingPixel(program, shot, {paintingX(leftWall), paintingY(40)}), white)
        << "the painting was not started afresh";

    for (int row = ceiling + 2; row < floorRow - 1; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(dark(thumbnail(leftWall, row))) << thumbnail(leftWall, row);
        EXPECT_TRUE(dark(thumbnail(rightWall, row))) << thumbnail(rightWall, row);
        EXPECT_TRUE(light(thumbnail(leftWall - 6, row))) << "outside the house";
        EXPECT_TRUE(light(thumbnail(leftWall + 6, row))) << "between wall and door";
    }
    for (int column = leftWall + 1; column < rightWall; ++column) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(dark(thumbnail(column, floorRow))) << thumbnail(column, floorRow);
        EXPECT_TRUE(dark(thumbnail(column, ceiling))) << thumbnail(column, ceiling);
        // The roof crosses every column between the walls above the ceiling.
        bool roof = false;
        for (int row = roofTop - 1; row < ceiling; ++row)
            roof = roof || dark(thumbnail(column, row));
        EXPECT_TRUE(roof);
    }
    EXPECT_TRUE(dark(thumbnail(32, roofTop))) << "the top of the roof";
    EXPECT_TRUE(light(thumbnail(32, roofTop - 4))) << "above the roof";
    for (int row = doorTop + 2; row < floorRow - 1; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(dark(thumbnail(doorLeft, row))) << thumbnail(doorLeft, row);
        EXPECT_TRUE(dark(thumbnail(doorRight, row))) << thumbnail(doorRight, row);
        EXPECT_TRUE(light(thumbnail((doorLeft + doorRight) / 2, row))) << "inside the door";
    }
    for (int column = doorLeft + 1; column < doorRight; ++column)
        EXPECT_TRUE(dark(thumbnail(column, doorTop))) << "door top, column " << column;
}

} // namespace
} // namespace e2e
