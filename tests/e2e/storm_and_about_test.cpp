// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program under a storm of random pointer input, and drawing while
// the About box is shown.

#include "quarvel_window.h"

#include <random>

namespace e2e {
namespace {

constexpr Point stopPicture{698, 32};

TEST_F(QuarvelWindow, AStormOfRandomPointerInputLeavesTheProgramWorking) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    const Point origin = program.clientOrigin();
    std::mt19937 random(1217);
    // Anywhere on the 1024 x 768 screen below the menu bar, inside the window
    // and out of it, except the stop picture, which would end the storm.
    std::uniform_int_distribution<int> sx(0, 1023), sy(origin.y, 767), kind(0, 9), button(1, 3);
    std::vector<std::string> steps;
    bool held[4] = {};
    for (int event = 0; event < 3000; ++event) {
        int px = sx(random), py = sy(random);
        if (px >= origin.x + 660 && px < origin.x + 736 && py < origin.y + 70)
            px -= 200;
        const int k = kind(random);
        const int b = button(random);
        steps.insert(steps.end(), {"mousemove", std::to_string(px), std::to_string(py)});
        if (k == 0 && !held[b]) {
            steps.insert(steps.end(), {"mousedown", std::to_string(b)});
            held[b] = true;
        } else if (k == 1 && held[b]) {
            steps.insert(steps.end(), {"mouseup", std::to_string(b)});
            held[b] = false;
        }
        steps.insert(steps.end(), {"sleep", "0.005"});
    }
    for (int b = 1; b <= 3; ++b)
        if (held[b])
            steps.insert(steps.end(), {"mouseup", std::to_string(b)});
    program.playPointerSteps(steps);

    // Still responding: a hover chooses red and a stroke shows it.
    program.hover({redSwatch, onPainting({100, 20})});
    program.drag(1, along(onPainting({100, 20}), onPainting({500, 20}), 6));
    const Screenshot shot = program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {300, 20}) == red;
    });
    EXPECT_EQ(paintingPixel(program, shot, {300, 20}), red);

    program.click(1, stopPicture);
    expectCleanExit(program);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), {300, 20}), red);
    EXPECT_FALSE(std::filesystem::exists(folder.file("TempBMP.bmp")));
}

TEST_F(QuarvelWindow, DrawingGoesOnWhileTheAboutBoxIsShown) {
    ProgramFolder folder;
    Quarvel program(*x, folder);
    program.chooseAboutFromMenuBar();
    // The box stands over the middle of the window; draw above it.
    program.drag(1, along(onPainting({50, 15}), onPainting({550, 15}), 6));
    const Screenshot shot = program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {300, 15}) == black;
    });
    EXPECT_TRUE(allBlack(program, shot, along({50, 15}, {550, 15}, 20)));
    // The stop picture still ends the program with the box open.
    program.click(1, stopPicture);
    expectCleanExit(program);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), {300, 15}), black);
}

} // namespace
} // namespace e2e
