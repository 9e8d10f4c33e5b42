// Choosing colours and widths by hovering, and the marks that show the choice.
#include "main_form_fixture.h"

#include <cstring>
#include <random>

namespace apptest {
namespace {

using painting::previewTable;
using painting::swatchTable;
using toolkit::Colour;
using toolkit::MouseButton;
using toolkit::Point;
using toolkit::ShiftState;

// Client positions of the middle of each swatch and preview.
Point swatchCentre(std::size_t i) {
    const int left = swatchTable[i].column == painting::Column::Left ? 0 : 667;
    return {left + 32, 65 + swatchTable[i].top + 32};
}
Point previewCentre(std::size_t i) {
    return {65 + previewTable[i].left + 32, 578 + 32};
}

class PaletteTest : public MainFormTest {
protected:
    void SetUp() override { start(); }

    std::vector<std::size_t> highlightedSwatches() {
        std::vector<std::size_t> marked;
        for (std::size_t i = 0; i < swatchTable.size(); ++i)
            if (form().swatches[i]->penColour() != swatchTable[i].fill)
                marked.push_back(i);
        return marked;
    }

    std::vector<std::size_t> framedPreviews() {
        std::vector<std::size_t> framed;
        for (std::size_t i = 0; i < previewTable.size(); ++i)
            if (form().previews[i]->picture()->pixel(1, 1) != toolkit::clBtnFace.resolve())
                framed.push_back(i);
        return framed;
    }

    // Checks that the marks agree with the pen.
    void expectMarksMatchThePen() {
        const Colour colour = form().board.colour();
        const auto marked = highlightedSwatches();
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_EQ(swatchTable[marked[0]].fill, colour);
        EXPECT_EQ(form().swatches[marked[0]]->penColour(), swatchTable[marked[0]].highlight);
        const auto framed = framedPreviews();
        ASSERT_EQ(framed.size(), 1u);
        EXPECT_EQ(previewTable[framed[0]].width, form().board.lineWidth());
        const toolkit::Rgb previewColour = colour == toolkit::clWhite ? black : colour.resolve();
        for (std::size_t i = 0; i < previewTable.size(); ++i)
            EXPECT_EQ(form().previews[i]->picture()->pixel(32, 32), previewColour) << i;
        EXPECT_EQ(form().previews[framed[0]]->picture()->pixel(1, 1), previewColour);
    }
};

TEST_F(PaletteTest, StartsWithBlackMarkedAndTheWidthFourPreviewFramed) {
    EXPECT_EQ(highlightedSwatches(), std::vector<std::size_t>{painting::blackSwatch});
    EXPECT_EQ(form().swatches[painting::blackSwatch]->penColour(), toolkit::clWhite);
    EXPECT_EQ(framedPreviews(), std::vector<std::size_t>{2});
    expectMarksMatchThePen();
    // The frame colours only a band along the border; the rest stays white.
    const toolkit::Bitmap& line3 = *form().previews[2]->picture();
    EXPECT_EQ(line3.pixel(0, 0), black);
    EXPECT_EQ(line3.pixel(1, 63), black);
    EXPECT_EQ(line3.pixel(2, 2), white);
    EXPECT_EQ(line3.pixel(60, 10), white);
}

TEST_F(PaletteTest, HoveringChoosesUnlessTheLeftOrRightButtonIsHeld) {
    struct Case {
        const char* name;
        std::uint8_t shift;
        bool chooses;
    };
    const Case cases[] = {
        {"no button", 0, true},
        {"middle", ShiftState::Middle, true},
        {"shift ctrl alt", ShiftState::Shift | ShiftState::Ctrl | ShiftState::Alt, true},
        {"right", ShiftState::Right, false},
        {"left", ShiftState::Left, false},
        {"right and middle", ShiftState::Right | ShiftState::Middle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move(swatchCentre(painting::blackSwatch));
        move(previewCentre(2));
        move(swatchCentre(2), c.shift);  // Red
        move(previewCentre(4), c.shift); // width 16
        EXPECT_EQ(form().board.colour() == toolkit::clRed, c.chooses);
        EXPECT_EQ(form().board.lineWidth() == 16, c.chooses);
        // The pen position follows the edge rule either way.
        EXPECT_EQ(form().board.penPos(), (Point{412 + 32, 512}));
        expectMarksMatchThePen();
    }
}

TEST_F(PaletteTest, ChoosingWhiteDrawsThePreviewsInBlack) {
    move(swatchCentre(0));
    EXPECT_EQ(form().board.colour(), toolkit::clWhite);
    EXPECT_EQ(form().swatches[0]->penColour(), toolkit::clBlack);
    expectMarksMatchThePen();
    move(swatchCentre(1)); // Silver
    EXPECT_EQ(form().previews[0]->picture()->pixel(32, 32), toolkit::clSilver.resolve());
    move(swatchCentre(painting::blackSwatch));
    EXPECT_EQ(form().swatches[0]->penColour(), toolkit::clWhite);
    expectMarksMatchThePen();
}

TEST_F(PaletteTest, AMoveOverTheCurrentChoiceRepaintsNothing) {
    std::vector<toolkit::Rect> repaints;
    form().form().setRepaintListener([&](const toolkit::Rect& r) { repaints.push_back(r); });
    const toolkit::Bitmap before = screen();
    move(swatchCentre(painting::blackSwatch));
    move(previewCentre(2));
    move(swatchCentre(3), ShiftState::Right); // Yellow, but with the right button held
    EXPECT_TRUE(repaints.empty());
    const toolkit::Bitmap after = screen();
    for (int y = 0; y < after.height(); ++y)
        ASSERT_EQ(std::memcmp(before.row(y), after.row(y), after.stride()), 0) << y;
    move(swatchCentre(3));
    EXPECT_FALSE(repaints.empty());
}

TEST_F(PaletteTest, ALeftPressOnASwatchDoesNotChooseWhileHeld) {
    press(swatchCentre(5), MouseButton::Left, ShiftState::Left);
    move(swatchCentre(5), ShiftState::Left);
    EXPECT_EQ(form().board.colour(), toolkit::clBlack);
    // Captured: moving over another swatch still reaches the pressed one.
    move(swatchCentre(6), ShiftState::Left);
    EXPECT_EQ(form().board.colour(), toolkit::clBlack);
    EXPECT_EQ(form().board.penPos(), (Point{0, swatchTable[6].top + 32}));
    release(swatchCentre(6), MouseButton::Left);
    move(swatchCentre(5));
    EXPECT_EQ(form().board.colour(), toolkit::clAqua);
}

TEST_F(PaletteTest, StrokesTakeTheChosenColourAndWidth) {
    move(swatchCentre(2));  // Red
    move(previewCentre(3)); // width 8
    pressOnPainting(300, 300);
    moveOnPainting(400, 300, ShiftState::Left);
    EXPECT_EQ(paintingPixel(350, 296), toolkit::clRed.resolve());
    EXPECT_EQ(paintingPixel(350, 303), toolkit::clRed.resolve());
    EXPECT_EQ(paintingPixel(350, 295), white);
    EXPECT_EQ(paintingPixel(350, 304), white);
}

// A long random storm of pointer events over every control, with every
// combination of buttons: the marks must always agree with the pen.
TEST_F(PaletteTest, MarksAgreeWithThePenThroughARandomStorm) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> x(-40, 770), y(-40, 680), kind(0, 9), flags(0, 127);
    const MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
    for (int event = 0; event < 20000; ++event) {
        const Point p{x(random), y(random)};
        const ShiftState shift(static_cast<std::uint8_t>(flags(random)));
        const MouseButton button = buttons[kind(random) % 3];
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
        if (::testing::Test::HasFailure())
            return;
        expectMarksMatchThePen();
    }
}

} // namespace
} // namespace apptest
