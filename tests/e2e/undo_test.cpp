// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo in a real window: a drawing wiped by the clear picture comes back with
// Ctrl+Z or the undo picture, on the screen and in the saved picture; a press
// that wanders keeps to the click flags; picture buttons look pressed.

#include "quarvel_window.h"

#include <filesystem>
#include <string>

namespace e2e {
namespace {

constexpr Point clearButton{32, 32};
constexpr Point undoButton{95 + 32, 32};
constexpr Point thumbnail1{65 + 124 + 32, 32};

// A line across the painting at the default width, then the clear picture.
class DrawingWiped {
public:
    explicit DrawingWiped(const Quarvel& program) : program_(program) {
        program.drag(1, along(onPainting({100, 300}), onPainting({500, 300}), 10));
        waitFor(black);
        program.click(1, clearButton);
        waitFor(white);
    }
    // Waits until the line's middle shows the colour; gives that screenshot.
    Screenshot waitFor(Rgb colour, std::chrono::milliseconds timeout = 10s) const {
        return program_.screenshotWhen(
            [&](const Screenshot& s) { return paintingPixel(program_, s, middle) == colour; },
            timeout);
    }
    bool lineShows(const Screenshot& shot) const { return allBlack(program_, shot, line()); }
    static std::vector<Point> line() { return along({100, 300}, {500, 300}, 9); }

    static constexpr Point middle{300, 300};

private:
    const Quarvel& program_;
};

void exitAndExpectSaved(Quarvel& program, Rgb atLine, const ProgramFolder& folder) {
    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), DrawingWiped::middle), atLine);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), {300, 290}), white);
}

TEST_F(QuarvelWindow, CtrlZAfterClearBringsTheDrawingBackAndItIsSaved) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    const DrawingWiped drawing(program);
    program.typeKeys("ctrl+z");
    EXPECT_TRUE(drawing.lineShows(drawing.waitFor(black)));
    // Both redo keys clear it again; Ctrl+Z brings it back each time.
    for (const char* redo : {"ctrl+y", "ctrl+shift+z"}) {
        SCOPED_TRACE(redo);
        program.typeKeys(redo);
        EXPECT_EQ(paintingPixel(program, drawing.waitFor(white), DrawingWiped::middle), white);
        program.typeKeys("ctrl+z");
        EXPECT_TRUE(drawing.lineShows(drawing.waitFor(black)));
    }
    exitAndExpectSaved(program, black, folder);
}

TEST_F(QuarvelWindow, TheUndoPictureBringsTheDrawingBackAndItIsSaved) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    const DrawingWiped drawing(program);
    program.click(1, undoButton);
    EXPECT_TRUE(drawing.lineShows(drawing.waitFor(black)));
    exitAndExpectSaved(program, black, folder);
}

TEST_F(QuarvelWindow, APressOnUndoReleasedOverAThumbnailAfterCrossingThePainting) {
    struct Case {
        const char* name;
        int button;
        bool undoes;
    };
    const Case cases[] = {
        // The left button's press holds the pointer for the undo picture: the
        // crossing reaches no other control, and the release is the undo's.
        {"left: held by the undo picture, it undoes", 1, true},
        // The middle button holds nothing: the painting's move handler clears
        // the flag, and the thumbnail was never pressed.
        {"middle: the crossing disarms, nothing happens", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        Quarvel program(*x, folder);
        const DrawingWiped drawing(program);
        program.drag(c.button, {undoButton, onPainting({200, 200}), onPainting({250, 100}),
                                onPainting({200, 10}), thumbnail1});
        const Screenshot shot = drawing.waitFor(black, c.undoes ? 10s : 2s);
        EXPECT_EQ(drawing.lineShows(shot), c.undoes);
        if (!c.undoes) {
            EXPECT_EQ(paintingPixel(program, shot, DrawingWiped::middle), white);
        }
        EXPECT_FALSE(std::filesystem::exists(folder.file("BMP1.bmp"))) << "the slot was swapped";
        exitAndExpectSaved(program, c.undoes ? black : white, folder);
        EXPECT_FALSE(std::filesystem::exists(folder.file("BMP1.bmp")));
    }
}

TEST_F(QuarvelWindow, APictureButtonLooksPressedWhileTheLeftButtonIsHeldOverIt) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    const Point origin = program.clientOrigin();
    const auto clearPixel = [&](const Screenshot& s, int x, int y) {
        return s.at(origin + Point{x, y});
    };
    // Each pixel of the picture's middle, 2 pixels down and right.
    const auto shifted = [&](const Screenshot& normal, const Screenshot& s) {
        for (int y = 2; y < 60; ++y)
            for (int x = 2; x < 60; ++x)
                if (clearPixel(s, x + 2, y + 2) != clearPixel(normal, x, y))
                    return false;
        return true;
    };
    const auto same = [&](const Screenshot& a, const Screenshot& b) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (clearPixel(a, x, y) != clearPixel(b, x, y))
                    return false;
        return true;
    };

    const Screenshot normal = program.screenshot();
    const Point at = origin + clearButton;
    program.playPointerSteps({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep",
                              "0.1", "mousedown", "1", "sleep", "0.1"});
    const Screenshot pressed =
        program.screenshotWhen([&](const Screenshot& s) { return shifted(normal, s); });
    EXPECT_TRUE(shifted(normal, pressed)) << "no pressed look while held";
    EXPECT_FALSE(same(normal, pressed));
    // The top and left inner edges are darker than the face around the button.
    const Rgb face = clearPixel(normal, 170, 30); // the strip between undo and the slots
    for (const Point edge : {Point{30, 0}, Point{0, 30}}) {
        const Rgb e = clearPixel(pressed, edge.x, edge.y);
        EXPECT_LT(e.r + e.g + e.b, face.r + face.g + face.b) << edge.x << "," << edge.y;
    }

    program.playPointerSteps({"mouseup", "1", "sleep", "0.1"});
    const Screenshot released =
        program.screenshotWhen([&](const Screenshot& s) { return same(normal, s); });
    EXPECT_TRUE(same(normal, released)) << "still pressed after the release";
}

} // namespace
} // namespace e2e
