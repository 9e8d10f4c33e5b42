// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Choosing colours and widths by hovering, and the marks that show the choice.
#include "main_screen_fixture.h"

#include <cstring>
#include <random>

namespace apptest {
namespace {

using app::previewTable;
using app::swatchTable;
using graphics::Colour;
using graphics::Point;
using ui::Held;
using ui::PointerButton;

// Client positions of the middle of each swatch and preview.
Point swatchCentre(std::size_t i) {
    // Swatches stand in two columns of 64-pixel rows starting at y 65, with i % 8 picking the row.
    // For example, a left-column swatch with i % 8 == 2 has its centre at (32, 225).
    const int left = swatchTable[i].column == app::Column::Left ? 0 : 667;
    return {left + 32, 65 + 64 * static_cast<int>(i % 8) + 32};
}
Point previewCentre(std::size_t i) {
    // Previews sit in one row at y 578, 72 pixels apart. For example, preview 2 has its centre at
    // (365, 610).
    return {65 + 124 + 72 * static_cast<int>(i) + 32, 578 + 32};
}

class PaletteTest : public MainScreenTest {
protected:
    void SetUp() override { start(); }

    // A swatch counts as marked when its pen colour differs from its fill.
    std::vector<std::size_t> highlightedSwatches() {
        std::vector<std::size_t> marked;
        for (std::size_t i = 0; i < swatchTable.size(); ++i)
            if (controls().swatches[i]->penColour() != swatchTable[i].fill)
                marked.push_back(i);
        return marked;
    }

    // A preview counts as framed when pixel (1, 1), inside the border band, differs from the
    // button face colour.
    std::vector<std::size_t> framedPreviews() {
        std::vector<std::size_t> framed;
        for (std::size_t i = 0; i < previewTable.size(); ++i)
            if (controls().previews[i]->picture()->pixel(1, 1) !=
                graphics::colours::buttonFace.resolve())
                framed.push_back(i);
        return framed;
    }

    // Checks that the marks agree with the pen.
    void expectMarksMatchThePen() {
        const Colour colour = mainScreen().painting().colour();
        const auto marked = highlightedSwatches();
        // Exactly one swatch must be marked, and it must be the one whose fill is the pen colour.
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_EQ(swatchTable[marked[0]].fill, colour);
        EXPECT_EQ(controls().swatches[marked[0]]->penColour(), swatchTable[marked[0]].highlight);
        const auto framed = framedPreviews();
        ASSERT_EQ(framed.size(), 1u);
        EXPECT_EQ(previewTable[framed[0]].width, mainScreen().painting().lineWidth());
        // A white pen is expected to show in the previews as black, and any other colour as
        // itself.
        const graphics::Rgb previewColour =
            colour == graphics::colours::white ? black : colour.resolve();
        for (std::size_t i = 0; i < previewTable.size(); ++i)
            EXPECT_EQ(controls().previews[i]->picture()->pixel(32, 32), previewColour) << i;
        // The frame takes the same colour as the line in the preview.
        EXPECT_EQ(controls().previews[framed[0]]->picture()->pixel(1, 1), previewColour);
    }
};

TEST_F(PaletteTest, StartsWithBlackMarkedAndTheWidthFourPreviewFramed) {
    EXPECT_EQ(highlightedSwatches(), std::vector<std::size_t>{blackSwatch});
    EXPECT_EQ(controls().swatches[blackSwatch]->penColour(), graphics::colours::white);
    EXPECT_EQ(framedPreviews(), std::vector<std::size_t>{2});
    expectMarksMatchThePen();
    // The frame colours only a band along the border; the rest stays white.
    const graphics::Bitmap& widthFour = *controls().previews[2]->picture();
    // The frame covers columns and rows 0 and 1, and pixel (2, 2) already lies outside it.
    EXPECT_EQ(widthFour.pixel(0, 0), black);
    EXPECT_EQ(widthFour.pixel(1, 63), black);
    EXPECT_EQ(widthFour.pixel(2, 2), white);
    EXPECT_EQ(widthFour.pixel(60, 10), white);
}

// Each expected rectangle has exclusive right and bottom edges. For example, width 1 gives {16,
// 32, 49, 33}: x from 16 to 48, y 32 only.
TEST_F(PaletteTest, EachPreviewShowsItsWidthOnALineAcrossTheMiddleHalf) {
    // The line from (16, 32) to (48, 32), ends included, in each preview's
    // width: the box its pixels fill inside the frame.
    const graphics::Rect expected[] = {
        {16, 32, 49, 33}, {15, 31, 49, 33}, {14, 30, 50, 34}, {12, 28, 52, 36}, {8, 24, 56, 40},
    };
    static_assert(std::size(expected) == previewTable.size());
    for (std::size_t i = 0; i < previewTable.size(); ++i) {
        SCOPED_TRACE(previewTable[i].name);
        const graphics::Bitmap& preview = *controls().previews[i]->picture();
        graphics::Rect drawn;
        // The scan runs from 4 to 59, which keeps the frame band out of the box.
        for (int y = 4; y < 60; ++y)
            for (int x = 4; x < 60; ++x)
                if (preview.pixel(x, y) == black)
                    drawn = drawn.united({x, y, x + 1, y + 1});
        EXPECT_EQ(drawn, expected[i]);
    }
}

TEST_F(PaletteTest, HoveringChoosesUnlessTheLeftOrRightButtonIsHeld) {
    struct Case {
        const char* name;
        std::uint8_t shift;
        bool chooses;
    };
    // shift holds the Held bits for each move. Any set containing Left or Right must leave the
    // choice as it was.
    const Case cases[] = {
        {"no button", 0, true},
        {"middle", Held::Middle, true},
        {"shift ctrl alt", Held::Shift | Held::Ctrl | Held::Alt, true},
        {"right", Held::Right, false},
        {"left", Held::Left, false},
        {"right and middle", Held::Right | Held::Middle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returning to black and width 4 first resets the pen between cases.
        move(swatchCentre(blackSwatch));
        move(previewCentre(2));
        move(swatchCentre(2), c.shift);  // Red
        move(previewCentre(4), c.shift); // width 16
        EXPECT_EQ(mainScreen().painting().colour() == graphics::colours::red, c.chooses);
        EXPECT_EQ(mainScreen().painting().lineWidth() == 16, c.chooses);
        // The pen position follows the edge rule either way.
        EXPECT_EQ(mainScreen().painting().penPosition(), (Point{412 + 32, 512}));
        expectMarksMatchThePen();
    }
}

TEST_F(PaletteTest, ChoosingWhiteDrawsThePreviewsInBlack) {
    move(swatchCentre(0));
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::white);
    EXPECT_EQ(controls().swatches[0]->penColour(), graphics::colours::black);
    expectMarksMatchThePen();
    move(swatchCentre(1)); // Silver
    EXPECT_EQ(controls().previews[0]->picture()->pixel(32, 32),
              graphics::colours::silver.resolve());
    move(swatchCentre(blackSwatch));
    EXPECT_EQ(controls().swatches[0]->penColour(), graphics::colours::white);
    expectMarksMatchThePen();
}

// Moves over the current choice, and a move with the right button held, must add no repaint
// rectangles and leave the rendered screen byte for byte the same.
TEST_F(PaletteTest, AMoveOverTheCurrentChoiceRepaintsNothing) {
    std::vector<graphics::Rect> repaints;
    mainScreen().window().setRepaintListener(
        [&](const graphics::Rect& r) { repaints.push_back(r); });
    const graphics::Bitmap before = screen();
    move(swatchCentre(blackSwatch));
    move(previewCentre(2));
    move(swatchCentre(3), Held::Right); // Yellow, but with the right button held
    EXPECT_TRUE(repaints.empty());
    const graphics::Bitmap after = screen();
    for (int y = 0; y < after.height(); ++y)
        ASSERT_EQ(std::memcmp(before.row(y), after.row(y), after.stride()), 0) << y;
    move(swatchCentre(3));
    EXPECT_FALSE(repaints.empty());
}

TEST_F(PaletteTest, ALeftPressOnASwatchDoesNotChooseWhileHeld) {
    // A left press on swatch 5 captures the pointer to that swatch.
    press(swatchCentre(5), PointerButton::Left, Held::Left);
    move(swatchCentre(5), Held::Left);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    // Captured: moving over another swatch still reaches the pressed one.
    move(swatchCentre(6), Held::Left);
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    // swatchCentre(6) is client (32, 481), which is painting y 416. Its x falls left of the
    // painting and is expected to be 0.
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{0, 6 * 64 + 32}));
    release(swatchCentre(6), PointerButton::Left);
    move(swatchCentre(5));
    // After the release, a plain move over swatch 5 finally chooses its colour.
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::aqua);
}

TEST_F(PaletteTest, StrokesTakeTheChosenColourAndWidth) {
    move(swatchCentre(2));  // Red
    move(previewCentre(3)); // width 8
    pressOnPainting(300, 300);
    moveOnPainting(400, 300, Held::Left);
    // A width-8 line along y 300 covers rows 296 to 303. Rows 295 and 304 stay white.
    EXPECT_EQ(paintingPixel(350, 296), graphics::colours::red.resolve());
    EXPECT_EQ(paintingPixel(350, 303), graphics::colours::red.resolve());
    EXPECT_EQ(paintingPixel(350, 295), white);
    EXPECT_EQ(paintingPixel(350, 304), white);
}

// A long random storm of pointer events over every control, with every
// combination of buttons: the marks must always agree with the pen.
TEST_F(PaletteTest, MarksAgreeWithThePenThroughARandomStorm) {
    // The fixed seed makes every run replay the same storm.
    std::mt19937 random(20261217);
    // The positions reach 40 pixels past the window's edges, and flags 0 to 127 covers every
    // combination of seven bits.
    std::uniform_int_distribution<int> x(-40, 770), y(-40, 680), kind(0, 9), flags(0, 127);
    const PointerButton buttons[] = {PointerButton::Left, PointerButton::Right,
                                     PointerButton::Middle};
    for (int event = 0; event < 20000; ++event) {
        const Point p{x(random), y(random)};
        const Held shift(static_cast<std::uint8_t>(flags(random)));
        // kind is drawn twice: once for the button and again for the event. Values 0 and 1 press
        // and release, so 8 out of 10 events are moves.
        const PointerButton button = buttons[kind(random) % 3];
        switch (kind(random)) {
        case 0:
            press(p, button, shift);
            break;
        case 1:
            release(p, button, shift);
            break;
        default:
            move(p, shift);
        }
        // The test stops at the first failure rather than repeating it for thousands of events.
        if (::testing::Test::HasFailure())
            return;
        expectMarksMatchThePen();
    }
}

} // namespace
} // namespace apptest
