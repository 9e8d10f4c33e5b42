// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures from anywhere in a real window: on a picture of another size ink
// lands under the pointer and the clear picture whitens it whole; damaged
// files spoil only themselves.

#include "quarvel_window.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Slot k's thumbnail (from 0) in the strip above the painting.
Point thumbnailCentre(int slot) {
    return {65 + 124 + 72 * slot + 32, 32};
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The width and height a BMP file's header gives.
Point sizeOf(const fs::path& file) {
    const std::string bytes = contentsOf(file);
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
        return static_cast<int>(v);
    };
    return {u32(18), u32(22)};
}

struct PictureSize {
    int width, height;
};
constexpr PictureSize otherSizes[] = {{800, 600}, {300, 256}};

// The picture pixel under a painting point.
Point pixelUnder(const PictureSize& size, Point p) {
    return {p.x * size.width / 600, p.y * size.height / 512};
}

TEST_F(QuarvelWindow, OnAPictureOfAnotherSizeInkLandsUnderThePointer) {
    for (const PictureSize& size : otherSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ProgramFolder folder;
        writePicture(folder.file("LastBMP.bmp"), size.width, size.height, white);
        Quarvel program(*x, folder);
        // The line of the report, through three points, and a dot.
        const std::vector<Point> corners{{100, 100}, {400, 180}, {500, 450}};
        std::vector<Point> line = along(corners[0], corners[1], 12);
        const std::vector<Point> second = along(corners[1], corners[2], 12);
        line.insert(line.end(), second.begin() + 1, second.end());
        std::vector<Point> path;
        for (const Point& p : line)
            path.push_back(onPainting(p));
        program.drag(1, path);
        const Point dot{200, 400};
        program.click(1, onPainting(dot));

        std::vector<Point> drawn = line;
        drawn.push_back(dot);
        const Screenshot shot = program.screenshotWhen(
            [&](const Screenshot& s) { return allBlack(program, s, drawn); });
        EXPECT_TRUE(allBlack(program, shot, drawn)) << "not under the pointer";
        // Four screen pixels wide, whatever the picture's size.
        EXPECT_EQ(paintingPixel(program, shot, dot + Point{5, 0}), white);
        EXPECT_EQ(paintingPixel(program, shot, dot + Point{0, -5}), white);
        EXPECT_EQ(paintingPixel(program, shot, {300, 300}), white);

        program.chooseExitFromFileMenu();
        expectCleanExit(program);
        const fs::path saved = folder.file("LastBMP.bmp");
        const Point savedSize = sizeOf(saved);
        EXPECT_EQ(savedSize.x, size.width);
        EXPECT_EQ(savedSize.y, size.height);
        for (const Point& p : drawn)
            EXPECT_EQ(bmpPixel(saved, pixelUnder(size, p)), black) << p.x << "," << p.y;
        EXPECT_EQ(bmpPixel(saved, pixelUnder(size, {300, 300})), white);
    }
}

TEST_F(QuarvelWindow, ClearWhitensAPictureOfAnotherSizeWholeAndUndoBringsItBack) {
    for (const PictureSize& size : otherSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ProgramFolder folder;
        const Rgb green{0, 128, 0};
        writePicture(folder.file("LastBMP.bmp"), size.width, size.height, green);
        Quarvel program(*x, folder);
        // The painting's corners and middle: for a larger picture the far
        // corner is a pixel the old clear did not reach.
        const std::vector<Point> spots{{0, 0}, {599, 0}, {0, 511}, {599, 511}, {300, 256}};
        const auto all = [&](const Screenshot& s, Rgb colour) {
            for (const Point& p : spots)
                if (paintingPixel(program, s, p) != colour)
                    return false;
            return true;
        };
        program.click(1, clearButton);
        Screenshot shot =
            program.screenshotWhen([&](const Screenshot& s) { return all(s, white); });
        EXPECT_TRUE(all(shot, white)) << "not cleared whole";
        program.typeKeys("ctrl+z");
        shot = program.screenshotWhen([&](const Screenshot& s) { return all(s, green); });
        EXPECT_TRUE(all(shot, green)) << "undo did not bring it back";

        program.chooseExitFromFileMenu();
        expectCleanExit(program);
        const fs::path saved = folder.file("LastBMP.bmp");
        EXPECT_EQ(bmpPixel(saved, {size.width - 1, size.height - 1}), green);
        EXPECT_EQ(bmpPixel(saved, {0, 0}), green);
        EXPECT_EQ(sizeOf(saved).x, size.width);
    }
}

TEST_F(QuarvelWindow, DamagedFilesSpoilOnlyThemselves) {
    ProgramFolder folder;
    const std::string fiveBytes("BM\x01\x02\x03", 5);
    static constexpr char pngStart[] =
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0";
    const std::string png(pngStart, sizeof pngStart - 1);
    std::ofstream(folder.file("LastBMP.bmp"), std::ios::binary) << fiveBytes;
    std::ofstream(folder.file("BMP2.bmp"), std::ios::binary) << png;
    std::ofstream(folder.file("BMP3.bmp"), std::ios::binary) << fiveBytes;
    const Rgb blue{0, 0, 255};
    writePicture(folder.file("BMP4.bmp"), 600, 512, blue);
    Quarvel program(*x, folder);
    // A box for each damaged file, one after another (their texts and order
    // are checked headless): confirmed until none is left.
    program.confirmMessageBox();

    // A line at the usual width, four pixels.
    program.drag(1, along(onPainting({100, 300}), onPainting({500, 300}), 10));
    const Screenshot shot = program.screenshotWhen([&](const Screenshot& s) {
        return paintingPixel(program, s, {300, 300}) == black &&
               s.at(program.clientOrigin() + thumbnailCentre(3)) == blue;
    });
    EXPECT_EQ(paintingPixel(program, shot, {300, 299}), black);
    EXPECT_EQ(paintingPixel(program, shot, {300, 300}), black);
    EXPECT_EQ(paintingPixel(program, shot, {300, 304}), white);
    EXPECT_EQ(paintingPixel(program, shot, {300, 295}), white);
    // Every thumbnail shows: the damaged slots' and the empty one's white.
    for (int slot : {0, 1, 2, 4})
        EXPECT_EQ(shot.at(program.clientOrigin() + thumbnailCentre(slot)), white) << slot;
    EXPECT_EQ(shot.at(program.clientOrigin() + thumbnailCentre(3)), blue);
    // The damaged files stay as they are; LastBMP.bmp until the close.
    EXPECT_EQ(contentsOf(folder.file("LastBMP.bmp")), fiveBytes);
    program.chooseExitFromFileMenu();
    expectCleanExit(program);
    EXPECT_EQ(contentsOf(folder.file("BMP2.bmp")), png);
    EXPECT_EQ(contentsOf(folder.file("BMP3.bmp")), fiveBytes);
    EXPECT_EQ(bmpPixel(folder.file("LastBMP.bmp"), {300, 300}), black);
}

} // namespace
} // namespace e2e
