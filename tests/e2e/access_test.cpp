// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Access menu's modes in a real window: dwell clicks, choices and the
// pause picture, Click to Draw, the keys' pointer, and the settings file that
// turns them on, the system-wide one and a damaged one.

#include "quarvel_window.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The slot strip between the undo picture and the first thumbnail: a rest
// there does nothing.
constexpr Point quietSpot{172, 32};
// The middle of the third width preview, whose sample line shows the colour.
constexpr Point previewSample{65 + 124 + 2 * 72 + 32, 578 + 32};
constexpr Point pausePicture{666 + 32, 578 + 32};
// A point of the pause picture's disc beside its bars or triangle.
constexpr Point pauseDisc{666 + 12, 578 + 32};
constexpr Rgb playingBlue{0, 90, 200};
constexpr Rgb pausedOrange{230, 120, 0};

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path userSettings(const ProgramFolder& folder) {
    return folder.configFolder() / "quarvel/quarvel.conf";
}

fs::path systemSettings(const ProgramFolder& folder) {
    return folder.systemConfigFolder() / "quarvel/quarvel.conf";
}

void useSettings(const ProgramFolder& folder, const std::string& access) {
    writeFile(userSettings(folder), "[access]\n" + access);
}

void wait(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

// Points 40 pixels apart along a row of the painting: each move leaves the
// circle of the last rest, so moving on never dwells.
std::vector<Point> acrossPainting(int x0, int x1, int y) {
    std::vector<Point> points;
    for (int x = x0; x <= x1; x += 40)
        points.push_back(onPainting({x, y}));
    return points;
}

class Access : public QuarvelWindow {
protected:
    Rgb at(const Screenshot& shot, Point client) const {
        return shot.at(program->clientOrigin() + client);
    }
    Screenshot when(Point client, Rgb colour) const {
        return program->screenshotWhen([&](const Screenshot& s) { return at(s, client) == colour; },
                                       5s);
    }
    Screenshot whenPainting(Point painting, Rgb colour) const {
        return when(onPainting(painting), colour);
    }
    // A rest of the pointer at a client position.
    void rest(Point client, std::chrono::milliseconds time) const {
        program->hover({client});
        wait(time);
    }
    // Dwells a line along row y from x0 to x1, then moves on to x2.
    void dwellLine(int x0, int x1, int x2, int y) const {
        rest(onPainting({x0, y}), 1s);
        program->hover(acrossPainting(x0, x1, y));
        wait(1s);
        program->hover(acrossPainting(x1 + 40, x2, y));
    }
    bool lineShows(const Screenshot& shot, int x0, int x1, int y) const {
        return allBlack(*program, shot, along({x0, y}, {x1, y}, 9));
    }

    ProgramFolder folder;
    std::optional<Quarvel> program;
};

TEST_F(Access, TwoDwellsDrawALineAndADwellOnTheRedXClearsWhereAShorterRestDoesNot) {
    useSettings(folder, "dwell=true\ndwellTime=0.5\n");
    program.emplace(*x, folder);
    dwellLine(100, 300, 420, 200);
    const Screenshot drawn = whenPainting({300, 200}, black);
    EXPECT_TRUE(lineShows(drawn, 100, 300, 200));
    EXPECT_EQ(paintingPixel(*program, drawn, {380, 200}), white) << "drawn after the second dwell";
    rest(clearButton, 200ms);
    rest(quietSpot, 1s);
    EXPECT_EQ(paintingPixel(*program, program->screenshot(), {200, 200}), black);
    rest(clearButton, 1s);
    EXPECT_EQ(paintingPixel(*program, whenPainting({200, 200}, white), {200, 200}), white);
}

TEST_F(Access, APassAcrossASwatchKeepsTheColourAndARestChoosesIt) {
    useSettings(folder, "dwell=true\ndwellTime=1\n");
    program.emplace(*x, folder);
    program->hover({{32, redSwatch.y - 50}, redSwatch, {32, redSwatch.y + 50}, quietSpot});
    wait(1s);
    EXPECT_EQ(at(program->screenshot(), previewSample), black);
    rest(redSwatch, 1s);
    EXPECT_EQ(at(when(previewSample, red), previewSample), red);
}

TEST_F(Access, ThePausePictureStopsAndResumesDwelling) {
    useSettings(folder, "dwell=true\ndwellTime=0.5\n");
    program.emplace(*x, folder);
    EXPECT_EQ(at(when(pauseDisc, playingBlue), pauseDisc), playingBlue);
    dwellLine(100, 300, 340, 200);
    rest(pausePicture, 1s);
    EXPECT_EQ(at(when(pauseDisc, pausedOrange), pauseDisc), pausedOrange);
    rest(clearButton, 1500ms);
    EXPECT_EQ(paintingPixel(*program, program->screenshot(), {200, 200}), black)
        << "paused, a dwell clears nothing";
    rest(pausePicture, 1s);
    EXPECT_EQ(at(when(pauseDisc, playingBlue), pauseDisc), playingBlue);
    rest(clearButton, 1s);
    EXPECT_EQ(paintingPixel(*program, whenPainting({200, 200}, white), {200, 200}), white);
}

TEST_F(Access, TheProgressRingShowsOnTheScreenButNeverInTheSavedPainting) {
    useSettings(folder, "dwell=true\ndwellTime=3\n");
    program.emplace(*x, folder);
    // Half way through a dwell, the ring's top is filled.
    const Point spot{300, 250};
    const Point ringTop{spot.x + 4, spot.y - 26};
    rest(onPainting(spot), 1500ms);
    const Screenshot ringing = program->screenshot();
    EXPECT_NE(paintingPixel(*program, ringing, ringTop), white) << "the ring shows";
    program->chooseExitFromFileMenu();
    expectCleanExit(*program);
    EXPECT_EQ(fs::file_size(folder.file("LastBMP.bmp")), freshPaintingFileSize);
    for (const Point p : {ringTop, spot, Point{spot.x - 26, spot.y}})
        EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), p), white);
}

TEST_F(Access, AClickToDrawLineIsOneUndoStep) {
    useSettings(folder, "clickToDraw=true\n");
    program.emplace(*x, folder);
    program->click(1, onPainting({100, 300}));
    program->hover(acrossPainting(100, 300, 300));
    program->click(1, onPainting({300, 300}));
    program->hover(acrossPainting(340, 460, 300));
    const Screenshot drawn = whenPainting({200, 300}, black);
    EXPECT_TRUE(lineShows(drawn, 100, 300, 300));
    EXPECT_EQ(paintingPixel(*program, drawn, {420, 300}), white);
    program->typeKeys("ctrl+z");
    EXPECT_EQ(paintingPixel(*program, whenPainting({200, 300}, white), {100, 300}), white);
}

TEST_F(Access, ALineDrawnWithTheArrowKeysAndSpace) {
    useSettings(folder, "keysMovePointer=true\n");
    program.emplace(*x, folder);
    program->hover({onPainting({100, 100})});
    program->typeKeys("space");
    for (int i = 0; i < 10; ++i)
        program->typeKeys("shift+Right");
    program->typeKeys("space");
    for (int i = 0; i < 10; ++i)
        program->typeKeys("Down");
    // Short of its end, where the keys' own pointer is drawn over it.
    const Screenshot drawn = whenPainting({200, 100}, black);
    EXPECT_TRUE(lineShows(drawn, 100, 240, 100));
    EXPECT_EQ(paintingPixel(*program, drawn, {260, 120}), white)
        << "nothing after the second Space";
}

TEST_F(Access, DwellToClickChosenInTheMenuShowsThePausePictureAndIsKept) {
    program.emplace(*x, folder);
    // "Access" follows "File" and "Edit" on the menu bar; "d" chooses Dwell to Click.
    const Point menu{program->window().position.x + 103,
                     (program->window().position.y + program->clientOrigin().y) / 2};
    program->playPointerSteps({"mousemove", std::to_string(menu.x), std::to_string(menu.y), "sleep",
                               "0.3", "click", "1", "sleep", "0.5", "key", "d"});
    EXPECT_EQ(at(when(pauseDisc, playingBlue), pauseDisc), playingBlue);
    const std::string written = readFile(userSettings(folder));
    EXPECT_NE(written.find("dwell=true"), std::string::npos) << written;
    EXPECT_NE(written.find("dwellTime=1"), std::string::npos) << written;
}

TEST_F(Access, ASystemWideSettingAppliesAndTheUsersFileOverridesIt) {
    writeFile(systemSettings(folder), "[access]\ndwell=true\n");
    {
        program.emplace(*x, folder);
        EXPECT_EQ(at(when(pauseDisc, playingBlue), pauseDisc), playingBlue);
        program->chooseExitFromFileMenu();
        expectCleanExit(*program);
        program.reset();
    }
    useSettings(folder, "dwell=false\n");
    program.emplace(*x, folder);
    wait(500ms);
    EXPECT_NE(at(program->screenshot(), pauseDisc), playingBlue);
}

TEST_F(Access, ADamagedSettingsFileIsReportedOnceAndLeftAsItIs) {
    const std::string damaged = "[access]\ndwell=maybe\ndwellTime=soon\n";
    writeFile(userSettings(folder), damaged);
    program.emplace(*x, folder);
    program->confirmMessageBox();
    program->chooseExitFromFileMenu();
    expectCleanExit(*program);
    EXPECT_EQ(readFile(userSettings(folder)), damaged);
}

} // namespace
} // namespace e2e
