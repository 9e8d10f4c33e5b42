// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the real-window tests share: one X server for the suite, and ways to
// read the painting off the screen and out of the files the program writes.

#include "quarvel_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace e2e {

inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb magenta{255, 0, 255};
inline constexpr Rgb red{255, 0, 0};
// Client-area positions: the clear picture, the middle of the red swatch.
inline constexpr Point clearButton{32, 32};
inline constexpr Point redSwatch{32, 65 + 2 * 64 + 32};
// A fresh 600 x 512 painting at 32 bits per pixel, as the program saves it.
inline constexpr std::uintmax_t freshPaintingFileSize = 1'228'854;

// A client-area position of a painting pixel.
inline Point onPainting(Point painting) {
    return Quarvel::paintingOrigin + painting;
}

inline Rgb paintingPixel(const Quarvel& program, const Screenshot& shot, Point painting) {
    return shot.at(program.clientOrigin() + onPainting(painting));
}

// One X server for the whole suite; every test starts its own program.
class QuarvelWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x = new XServer; }
    void SetUp() override { ASSERT_NE(x, nullptr) << "the X server did not start"; }
    static void TearDownTestSuite() {
        delete x;
        x = nullptr;
    }

    static inline XServer* x = nullptr;
};

// The pixel of a 32-bit BMP file at (x, y), counted from the top.
Rgb bmpPixel(const std::filesystem::path& file, Point p);

// A 32-bit BMP of one colour, as the program or another program might leave it.
void writePicture(const std::filesystem::path& file, int width, int height, Rgb colour);

// Points on the straight line from a to b, ends included.
std::vector<Point> along(Point a, Point b, int count);

// The program ends by itself, with exit code 0, within the wait.
void expectCleanExit(Quarvel& program);

bool allBlack(const Quarvel& program, const Screenshot& shot, const std::vector<Point>& painting);

} // namespace e2e
