// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program in a real X server: its window and layout on the screen,
// strokes made with the real pointer, and the painting kept on every way out.

#include "quarvel_window.h"

#include <csignal>

namespace e2e {
namespace {

// One screenshot checks the whole layout: the white painting, the frame just outside it, the
// button-face background and the two top-corner picture buttons. All coordinates here are relative
// to the client area's top-left corner.
TEST_F(QuarvelWindow, OpensWithTheLayoutInPlace) {
    e2e::ProgramFolder folder;
    Quarvel program(*x, folder);

    EXPECT_EQ(program.window().width, Quarvel::clientWidth);
    EXPECT_GT(program.window().height, Quarvel::clientHeight) << "a menu bar above the client area";

    const Point origin = program.clientOrigin();
    // Adds the client origin to a client-area point, giving the matching pixel of the screenshot.
    const auto at = [&](const Screenshot& shot, int x, int y) {
        return shot.at(origin + Point{x, y});
    };
    // The predicate checks the painting's middle, (65 + 300, 65 + 256) = (365, 321), and a point
    // on the strip below it. It holds only once the window has drawn both, so the checks below do
    // not run against a half-drawn window.
    const Screenshot shot = program.screenshotWhen(
        [&](const Screenshot& s) { return at(s, 365, 321) == white && at(s, 30, 610) != black; });

    // The painting: white over exactly 600 x 512 pixels from (65, 65).
    for (int y = 65; y < 577; ++y)
        for (int x = 65; x < 665; ++x)
            ASSERT_EQ(at(shot, x, y), white) << "painting pixel " << x - 65 << ", " << y - 65;
    // Samples every 37th row. Columns 64 and 665 are the first pixels left and right of the 600
    // columns from 65 to 664, so a painting one pixel wider on either side fails.
    for (int y = 65; y < 577; y += 37) {
        EXPECT_NE(at(shot, 64, y), white) << "left of the painting, row " << y;
        EXPECT_NE(at(shot, 665, y), white) << "right of the painting, row " << y;
    }
    for (int x = 65; x < 665; x += 37) {
        EXPECT_NE(at(shot, x, 64), white) << "above the painting, column " << x;
        EXPECT_NE(at(shot, x, 577), white) << "below the painting, column " << x;
    }

    // Window background and strips: one button-face colour, not white.
    const Rgb face = at(shot, 100, 30);
    // The face colour is sampled on the top strip; every background point below must match it
    // exactly.
    EXPECT_NE(face, white);
    // (0, 641) and (730, 641) are the bottom corners of the 731 x 642 client area.
    const Point background[] = {{620, 30},  {100, 610}, {620, 610}, {30, 610},
                                {700, 610}, {665, 300}, {730, 641}, {0, 641}};
    for (const Point& p : background)
        EXPECT_EQ(at(shot, p.x, p.y), face) << "background at " << p.x << ", " << p.y;

    // The four bevel lines around the painting stand out from the background.
    const Point bevels[] = {{64, 300}, {666, 300}, {300, 64}, {300, 577}};
    // Each bevel point lies one pixel outside the painting, on a different side; it must be
    // neither the face colour nor white.
    for (const Point& p : bevels) {
        EXPECT_NE(at(shot, p.x, p.y), face) << "bevel at " << p.x << ", " << p.y;
        EXPECT_NE(at(shot, p.x, p.y), white) << "bevel at " << p.x << ", " << p.y;
    }

    // The picture buttons stand on the background: no magenta around the stop
    // picture, no white around the clear picture.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The 64 x 64 squares at the top-left and top-right corners hold the two picture
            // buttons. ASSERT stops at the first bad pixel instead of reporting up to 4096.
            ASSERT_NE(at(shot, 666 + x, y), magenta) << "stop picture at " << x << ", " << y;
            ASSERT_NE(at(shot, x, y), white) << "clear picture at " << x << ", " << y;
        }
}

TEST_F(QuarvelWindow, LeftButtonStrokeLeavesBlackAlongItsPath) {
    e2e::ProgramFolder folder;
    Quarvel program(*x, folder);
    // The path is in painting coordinates; onPainting turns each point into a client-area point
    // for the pointer.
    const std::vector<Point> path{{100, 100}, {300, 150}, {300, 400}};
    std::vector<Point> clientPath;
    for (const Point& p : path)
        clientPath.push_back(onPainting(p));
    program.drag(1, clientPath);

    // Points along both segments are joined into one list, so a gap at the corner (300, 150) also
    // fails.
    std::vector<Point> expectedBlack = along(path[0], path[1], 9);
    const std::vector<Point> second = along(path[1], path[2], 9);
    expectedBlack.insert(expectedBlack.end(), second.begin(), second.end());
    const Screenshot shot = program.screenshotWhen(
        [&](const Screenshot& s) { return allBlack(program, s, expectedBlack); });

    for (const Point& p : expectedBlack)
        EXPECT_EQ(paintingPixel(program, shot, p), black)
            << "on the stroke at " << p.x << ", " << p.y;
    // On the first segment, x = 200 gives y = 100 + 50 / 2 = 125, so (200, 130) lies 5 pixels off
    // the line and checks that the stroke stays thin.
    for (const Point& p : {Point{100, 300}, Point{500, 100}, Point{200, 130}})
        EXPECT_EQ(paintingPixel(program, shot, p), white)
            << "off the stroke at " << p.x << ", " << p.y;
}

TEST_F(QuarvelWindow, StrokeDraggedOutOfTheWindowAndBackGoesOn) {
    e2e::ProgramFolder folder;
    Quarvel program(*x, folder);
    // Out to the right of the window (the screen is wider) and back in.
    const Point start{100, 100}, outside{900, 100}, end{300, 400};
    program.drag(1, {onPainting(start), onPainting(outside), onPainting(end)});

    // The way back in: from the window's edge to the end point.
    const std::vector<Point> backIn{{540, 280}, {420, 340}, {360, 370}, {300, 400}};
    // x = 599 is the painting's last column, so the way out must reach the edge.
    const std::vector<Point> wayOut{{100, 100}, {350, 100}, {599, 100}};
    const Screenshot shot = program.screenshotWhen([&](const Screenshot& s) {
        return allBlack(program, s, backIn) && allBlack(program, s, wayOut);
    });
    for (const Point& p : backIn)
        EXPECT_EQ(paintingPixel(program, shot, p), black) << "back in at " << p.x << ", " << p.y;
    for (const Point& p : wayOut)
        EXPECT_EQ(paintingPixel(program, shot, p), black) << "way out at " << p.x << ", " << p.y;
}

TEST_F(QuarvelWindow, ExitFromTheFileMenuSavesThePaintingForTheNextStart) {
    e2e::ProgramFolder folder;
    const Point dot{200, 200};
    {
        // The inner scope ends the program before the saved file is checked.
        Quarvel program(*x, folder);
        program.drag(1, {onPainting(dot)});
        program.chooseExitFromFileMenu();
        expectCleanExit(program);
    }
    const auto saved = folder.file("LastBMP.bmp");
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(std::filesystem::file_size(saved), freshPaintingFileSize);
    EXPECT_EQ(bmpPixel(saved, dot), black);
    EXPECT_EQ(bmpPixel(saved, {400, 400}), white);

    // A second start in the same folder must load LastBMP.bmp and show the dot again.
    Quarvel again(*x, folder);
    const Screenshot shot = again.screenshotWhen(
        [&](const Screenshot& s) { return paintingPixel(again, s, dot) == black; });
    EXPECT_EQ(paintingPixel(again, shot, dot), black) << "the dot is back";
    EXPECT_EQ(paintingPixel(again, shot, {400, 400}), white);
}

TEST_F(QuarvelWindow, EndingSignalsSaveThePaintingAndEndTheProgram) {
    // Each signal gets a fresh folder and program, so one signal's saved file cannot pass for the
    // other's.
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        e2e::ProgramFolder folder;
        Quarvel program(*x, folder);
        const Point dot{321, 123};
        program.drag(1, {onPainting(dot)});
        // Waits until the dot shows, so the signal arrives after the stroke is in the painting.
        program.screenshotWhen(
            [&](const Screenshot& s) { return paintingPixel(program, s, dot) == black; });

        program.sendSignal(signal);
        expectCleanExit(program);

        const auto saved = folder.file("LastBMP.bmp");
        ASSERT_TRUE(std::filesystem::exists(saved));
        EXPECT_EQ(std::filesystem::file_size(saved), freshPaintingFileSize);
        EXPECT_EQ(bmpPixel(saved, dot), black);
    }
}

} // namespace
} // namespace e2e
