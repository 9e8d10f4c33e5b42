// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture that replaces the whole painting (pasted or dropped) is one step of
// the history: undo brings the former picture back exactly, whatever its size
// and depth, and the steps on either side of it still undo and redo.
#include "painting/painting.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using graphics::Bitmap;
using graphics::Rect;
using painting::Painting;

using testsupport::colours::green;
using testsupport::colours::white;
// A shorter name for the picture comparison that every check below uses.
constexpr auto sameBytes = testsupport::samePicture;

// 300 by 200 with 8 bits per pixel and a three-entry palette, rows cycling through entries 0, 1
// and 2, so it differs from the painting area's own picture in size and depth.
Bitmap indexedPicture() {
    Bitmap picture(300, 200, 8);
    picture.setPalette({white, {0, 0, 0}, {250, 10, 10}});
    for (int y = 0; y < 200; ++y)
        picture.fillSpan(y, 0, 300, static_cast<std::uint32_t>(y % 3));
    return picture;
}

// The painting area's size, so a replacement with it keeps the picture's shape.
Bitmap greenPicture() {
    return Bitmap::filled(Painting::areaWidth, Painting::areaHeight, green);
}

class WholePictureStep : public ::testing::Test {
protected:
    // Counts onReplaced calls, which the tests treat as the picture being shown anew, and records
    // each area onChanged reports.
    WholePictureStep() {
        painting.onReplaced = [this] { ++shownAnew; };
        painting.onChanged = [this](const Rect& area) { changedAreas.push_back(area); };
    }

    // Begin, one segment, end: a whole stroke, which makes one history step.
    void stroke(int x0, int y0, int x1, int y1) {
        painting.beginStroke({x0, y0});
        painting.strokeTo({x1, y1});
        painting.endStroke();
    }

    Painting painting;
    int shownAnew = 0;
    std::vector<Rect> changedAreas;
};

TEST_F(WholePictureStep, UndoBringsBackAPictureOfAnotherSizeAndDepthExactly) {
    // replace sets the starting picture and is no step of its own: after the stroke below is
    // undone, nothing is left to undo.
    painting.replace(indexedPicture());
    stroke(10, 10, 100, 50);
    const Bitmap former = *painting.picture();
    const std::uint64_t formerRevision = former.revision();
    // Reset so that only the replacement's notifications count.
    shownAnew = 0;

    painting.replaceWhole(greenPicture());
    EXPECT_TRUE(sameBytes(*painting.picture(), greenPicture()));
    EXPECT_EQ(shownAnew, 1) << "a picture of another size is shown anew";
    ASSERT_TRUE(painting.canUndo());

    painting.undo();
    EXPECT_TRUE(sameBytes(*painting.picture(), former));
    EXPECT_EQ(painting.picture()->revision(), formerRevision)
        << "the very picture comes back, so its file's bytes still match it";
    EXPECT_EQ(shownAnew, 2);
    EXPECT_TRUE(painting.canRedo());

    // The stroke drawn before the paste undoes on the former picture.
    painting.undo();
    EXPECT_TRUE(sameBytes(*painting.picture(), indexedPicture()));
    EXPECT_FALSE(painting.canUndo());

    painting.redo();
    painting.redo();
    EXPECT_TRUE(sameBytes(*painting.picture(), greenPicture()));
    EXPECT_FALSE(painting.canRedo());
}

TEST_F(WholePictureStep, StrokesAfterItUndoAndRedoOnEitherSide) {
    // A diagonal across the white painting, then a paste and a 10-pixel vertical stroke through
    // the green picture, make three steps.
    stroke(0, 0, 599, 511); // on the white painting
    const Bitmap withFirstStroke = *painting.picture();
    painting.replaceWhole(greenPicture());
    painting.setLineWidth(10);
    stroke(300, 0, 300, 511);
    const Bitmap withSecondStroke = *painting.picture();
    EXPECT_EQ(painting.picture()->pixel(300, 256), painting.colour().resolve());

    // Undo goes back through the second stroke, then the paste; the two redos go forward to the
    // second stroke again.
    painting.undo();
    EXPECT_TRUE(sameBytes(*painting.picture(), greenPicture()));
    painting.undo();
    EXPECT_TRUE(sameBytes(*painting.picture(), withFirstStroke));
    painting.redo();
    painting.redo();
    EXPECT_TRUE(sameBytes(*painting.picture(), withSecondStroke));
}

TEST_F(WholePictureStep, ThePictureOfTheSameShapeIsRepaintedNotShownAnew) {
    // current() runs before the counter is reset, so any onReplaced it causes is not counted
    // against the replacement.
    painting.current();
    shownAnew = 0;
    // A picture of the same width and height is repainted, reported through onChanged as the whole
    // area, not through onReplaced.
    painting.replaceWhole(greenPicture());
    EXPECT_EQ(shownAnew, 0);
    ASSERT_FALSE(changedAreas.empty());
    const Rect whole = changedAreas.back();
    EXPECT_EQ(whole.width(), Painting::areaWidth);
    EXPECT_EQ(whole.height(), Painting::areaHeight);
}

TEST_F(WholePictureStep, ItDropsTheRedoStepsAndAnOpenStrokeEndsFirst) {
    // The undone stroke leaves a redo step for the replacement to drop.
    stroke(5, 5, 50, 50);
    painting.undo();
    ASSERT_TRUE(painting.canRedo());
    // The stroke is left open: replaceWhole ends it as its own step before the paste, so two undos
    // are needed to bring (20, 1) back to white.
    painting.beginStroke({1, 1});
    painting.strokeTo({40, 1});
    painting.replaceWhole(greenPicture());
    EXPECT_FALSE(painting.canRedo());
    painting.undo(); // the paste
    EXPECT_EQ(painting.picture()->pixel(20, 1), painting.colour().resolve())
        << "the stroke open at the paste is a step of its own";
    painting.undo();
    EXPECT_EQ(painting.picture()->pixel(20, 1), white);
}

TEST_F(WholePictureStep, TheFirstPictureOfAPaintingWithoutOneComesBackWhite) {
    // The painting starts with no picture; undoing the replacement leaves a white picture of the
    // area's size, not none.
    painting.replaceWhole(greenPicture());
    painting.undo();
    ASSERT_TRUE(painting.hasPicture());
    EXPECT_TRUE(sameBytes(*painting.picture(),
                          Bitmap::filled(Painting::areaWidth, Painting::areaHeight, white)));
}

} // namespace
