// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Press-and-release picture buttons and the click flags.
#include "main_screen_fixture.h"
#include "storage/slot_files.h"

#include <filesystem>

namespace apptest {
namespace {

using graphics::Point;
using ui::Held;
using ui::PointerButton;

constexpr Point stopButton{698, 32};
// Two columns of eight 64-pixel cells start at y 65, and this returns a cell's centre: swatch(9)
// is x 699 (i >= 8) and y 65 + 1*64 + 32 = 161.
Point swatch(int i) {
    return {i < 8 ? 32 : 699, 65 + (i % 8) * 64 + 32};
}
// Slots count from 1 and lie 72 pixels apart, and this returns a thumbnail's centre on the top
// strip: slot 1 gives x 221 and slot 3 gives 365.
Point thumbnail(int slot) {
    return {65 + 124 + 72 * (slot - 1) + 32, 32};
}
constexpr Point overPainting{365, 365};
constexpr Point outsideWindow{-300, 900};
constexpr Held leftHeld = Held::Left;
constexpr Held rightHeld = Held::Right;

class PictureButtonTest : public MainScreenTest {
protected:
    void SetUp() override {
        start();
        // Only a repaint of exactly the painting's whole area counts, with the bool comparison
        // adding 0 or 1, so `clears` counts whole-painting redraws and ignores smaller ones.
        mainScreen().window().setRepaintListener([this](const graphics::Rect& r) {
            clears += r == graphics::Rect{65, 65, 665, 577};
        });
    }
    // A mark on the painting, to see whether a swap took it away.
    void drawMark() {
        // The press is in painting coordinates and the release in window coordinates: 75 is the
        // 65-pixel origin plus 10, the same spot.
        pressOnPainting(10, 10);
        release({75, 75}, PointerButton::Left);
        // The count restarts here so that only what happens after the mark is counted, whatever
        // repaints drawing the mark caused.
        clears = 0;
    }
    bool slotFileExists(int slot) {
        return std::filesystem::exists(folder.file(storage::slotFiles[slot - 1]));
    }
    // 600 * 512 = 307200 pixels, the whole default painting.
    bool paintingIsWhite() { return countPaintingPixels(white) == 600 * 512; }

    int clears = 0;
};

// With no flag armed, none of these releases acts, whatever the button or control.
TEST_F(PictureButtonTest, AllFlagsStartClearAndAReleaseWithoutAPressDoesNothing) {
    for (bool flag : mainScreen().clickFlags())
        EXPECT_FALSE(flag);
    drawMark();
    release(clearButton, PointerButton::Left);
    release(thumbnail(1), PointerButton::Right);
    release(stopButton, PointerButton::Middle);
    EXPECT_EQ(clears, 0);
    EXPECT_FALSE(slotFileExists(1));
    EXPECT_FALSE(closed);
}

TEST_F(PictureButtonTest, ALeftClickOnClearClearsOnce) {
    drawMark();
    press(clearButton, PointerButton::Left, leftHeld);
    EXPECT_EQ(clears, 0); // a press alone changes nothing
    release(clearButton, PointerButton::Left);
    EXPECT_EQ(clears, 1);
    EXPECT_TRUE(paintingIsWhite());
    EXPECT_TRUE(mainScreen().clickFlags()[app::clearRow]); // still armed after acting
}

TEST_F(PictureButtonTest, ALeftPressOnAThumbnailDraggedOutOfTheWindowStillSwaps) {
    drawMark();
    press(thumbnail(2), PointerButton::Left, leftHeld);
    move(overPainting, leftHeld);
    move(swatch(2), leftHeld);
    move(outsideWindow, leftHeld);
    // Under the capture the thumbnail follows along the top edge.
    EXPECT_EQ(mainScreen().painting().penPosition(), (Point{-365, 0}));
    release(outsideWindow, PointerButton::Left);
    EXPECT_TRUE(slotFileExists(2));
    EXPECT_TRUE(paintingIsWhite()); // the mark went into the slot, nothing was drawn
    EXPECT_EQ(mainScreen().painting().colour(), graphics::colours::black);
    EXPECT_EQ(mainScreen().painting().lineWidth(), 4);
}

TEST_F(PictureButtonTest, RightOrMiddlePressesAreCancelledByAMoveOverAnotherControl) {
    struct Case {
        const char* name;
        PointerButton button;
        Point pressAt;
        std::vector<Point> path;
        Point releaseAt;
        // Counts repaints of the whole painting after the release, which is 0 when the press was
        // cancelled.
        int wholePaintingRepaints;
        bool swapsSlot1;
    };
    const Case cases[] = {
        {"right on Clear, over the painting and back",
         PointerButton::Right,
         clearButton,
         {overPainting, clearButton},
         clearButton,
         0,
         false},
        // A swap with an empty slot whitens the painting as a clear does.
        {"right click on a thumbnail",
         PointerButton::Right,
         thumbnail(1),
         {thumbnail(1)},
         thumbnail(1),
         1,
         true},
        {"middle click on a thumbnail",
         PointerButton::Middle,
         thumbnail(1),
         {},
         thumbnail(1),
         1,
         true},
        {"right press on thumbnail 1, release over thumbnail 3",
         PointerButton::Right,
         thumbnail(1),
         {},
         thumbnail(3),
         0,
         false},
        {"right on Clear across a bevel and back",
         PointerButton::Right,
         clearButton,
         {{64, 64}, clearButton},
         clearButton,
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot files from an earlier case are removed, so each case's existence checks see only
        // what that case did.
        std::filesystem::remove(folder.file("BMP1.bmp"));
        std::filesystem::remove(folder.file("BMP3.bmp"));
        // Without this, a flag left armed by the previous case could make this case's release act.
        move({30, 620}); // window background: clears every flag
        drawMark();
        // The held state matches the pressed button, so the moves look like a drag with that
        // button.
        const Held held = Held::of(c.button);
        press(c.pressAt, c.button, held);
        for (const Point& p : c.path)
            move(p, held);
        release(c.releaseAt, c.button);
        EXPECT_EQ(clears, c.wholePaintingRepaints);
        EXPECT_EQ(slotFileExists(1), c.swapsSlot1);
        EXPECT_FALSE(slotFileExists(3));
    }
}

TEST_F(PictureButtonTest, ADragFromThePaintingOntoStopDoesNotClose) {
    // The press starts on the painting, so the Stop flag is never armed, and the release over Stop
    // must not close with either button.
    for (PointerButton b : {PointerButton::Left, PointerButton::Right}) {
        pressOnPainting(300, 300, b);
        move(stopButton, Held::of(b));
        release(stopButton, b);
        EXPECT_FALSE(closed);
    }
}

TEST_F(PictureButtonTest, ADoubleClickOnAThumbnailSwapsTwice) {
    drawMark();
    const graphics::Bitmap drawn = *controls().painting.picture();
    press(thumbnail(4), PointerButton::Left, leftHeld);
    release(thumbnail(4), PointerButton::Left);
    press(thumbnail(4), PointerButton::Left, Held::Left, true);
    release(thumbnail(4), PointerButton::Left);
    // Back from the slot, which now holds the white page.
    EXPECT_EQ(paintingPixel(10, 10), black);
    EXPECT_EQ(controls().thumbnails[3]->picture()->pixel(32, 32), white);
    EXPECT_EQ(countPaintingPixels(black), 12);
}

TEST_F(PictureButtonTest, EveryReleaseWhileArmedActs) {
    drawMark();
    press(clearButton, PointerButton::Left, leftHeld);
    // The second press keeps the left button held, so both flags of this sequence arm the same
    // Clear row.
    press(clearButton, PointerButton::Right, leftHeld | rightHeld);
    release(clearButton, PointerButton::Right, leftHeld);
    release({500, 500}, PointerButton::Left);
    // Both releases act, including the left one over the painting at (500, 500), because the flag
    // stays armed after the first release.
    EXPECT_EQ(clears, 2);
}

TEST_F(PictureButtonTest, APressInASeeThroughCornerOfStopCloses) {
    // The press point is inside the Stop control's area but off its drawn shape, and it still
    // counts as Stop.
    press({666, 63}, PointerButton::Left, leftHeld);
    release({666, 63}, PointerButton::Left);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(std::filesystem::exists(folder.file("LastBMP.bmp")));
}

TEST_F(PictureButtonTest, EachMoveHandlerClearsTheOtherFlags) {
    struct Case {
        const char* place;
        Point at;
        // Indices follow the click-flag rows: 0 is Clear, 1 to 5 are the thumbnails and 6 is Stop.
        int keeps; // the flag that survives, or -1
    };
    const Case cases[] = {
        {"clear button", clearButton, 0}, {"thumbnail 1", thumbnail(1), 1},
        {"thumbnail 5", thumbnail(5), 5}, {"stop button", stopButton, 6},
        {"painting", overPainting, -1},   {"swatch", swatch(9), -1},
        {"preview", {65 + 130, 600}, -1}, {"top strip", {70, 30}, -1},
        {"bottom strip", {70, 600}, -1},  {"background", {30, 620}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Arm all seven with presses that reach no move handler in between.
        for (Point p : {clearButton, thumbnail(1), thumbnail(2), thumbnail(3), thumbnail(4),
                        thumbnail(5), stopButton})
            press(p, PointerButton::Middle, Held::Middle);
        // A move with no button held reaches the handler of the control under it, and that handler
        // clears every flag but its own.
        move(c.at);
        // Checks all seven flags, so an extra flag left set fails as surely as a missing one.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(mainScreen().clickFlags()[i], i == c.keeps) << i;
    }
}

TEST_F(PictureButtonTest, MovesWithoutAHandlerChangeNoFlag) {
    press(stopButton, PointerButton::Right, rightHeld);
    // These points are a bevel, the painting's bottom edge, above the window and outside it, and
    // none of them reaches a move handler, so the Stop flag set by the right press survives to the
    // release.
    for (Point p : {Point{64, 300}, Point{300, 577}, Point{300, -10}, outsideWindow})
        move(p, rightHeld);
    EXPECT_TRUE(mainScreen().clickFlags()[app::stopRow]);
    release(stopButton, PointerButton::Right);
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace apptest
