// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quarvel_window.h"

#include <cstdint>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace e2e {

void writePicture(const std::filesystem::path& file, int width, int height, Rgb colour) {
    // Builds a 14-byte file header and a 40-byte info header, written little-endian by put, then
    // one B, G, R, 0 quad per pixel. A 2 x 1 picture has 8 pixel bytes and a file size of 62. The
    // height is positive, so rows are bottom-up.
    std::string bytes(54, '\0');
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    const std::uint32_t pixels = static_cast<std::uint32_t>(width) * height * 4;
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 54 + pixels);
    put(10, 54);
    put(14, 40);
    put(18, static_cast<std::uint32_t>(width));
    put(22, static_cast<std::uint32_t>(height));
    put(26, 1 | 32 << 16); // one plane, 32 bits per pixel
    put(34, pixels);
    bytes.reserve(54 + pixels);
    for (std::uint32_t i = 0; i < pixels / 4; ++i)
        bytes += {static_cast<char>(colour.b), static_cast<char>(colour.g),
                  static_cast<char>(colour.r), '\0'};
    std::ofstream(file, std::ios::binary) << bytes;
}

Rgb bmpPixel(const std::filesystem::path& file, Point p) {
    std::ifstream in(file, std::ios::binary);
    // bytes.at throws out_of_range when the file is short or the point lies past its data.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
        return v;
    };
    // Rows of 32-bit pixels are always a multiple of 4 bytes, so they carry no padding. The row
    // counted from the top, p.y, is stored at height − 1 − p.y: in a 600 x 512 picture, (300, 20)
    // is at dataOffset + (491 × 600 + 300) × 4. The stored order is B, G, R.
    const std::uint32_t dataOffset = u32(10);
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto height = static_cast<std::int32_t>(u32(22)); // positive: rows bottom-up
    if ((u32(28) & 0xffff) != 32)
        throw std::runtime_error("not a 32-bit BMP");
    const std::size_t at =
        dataOffset + (static_cast<std::size_t>(height - 1 - p.y) * width + p.x) * 4;
    return {static_cast<std::uint8_t>(bytes.at(at + 2)),
            static_cast<std::uint8_t>(bytes.at(at + 1)), static_cast<std::uint8_t>(bytes.at(at))};
}

// Integer division spaces the points: i = 0 gives a and i = count − 1 gives b. From (0,0) to
// (10,0) with count 3 it yields x = 0, 5, 10.
std::vector<Point> along(Point a, Point b, int count) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i)
        points.push_back(
            {a.x + (b.x - a.x) * i / (count - 1), a.y + (b.y - a.y) * i / (count - 1)});
    return points;
}

bool allBlack(const Quarvel& program, const Screenshot& shot, const std::vector<Point>& painting) {
    // Stops at the first pixel that is not black; an empty list counts as all black.
    for (const Point& p : painting)
        if (paintingPixel(program, shot, p) != black)
            return false;
    return true;
}

void expectCleanExit(Quarvel& program) {
    const std::optional<int> status = program.waitForExit();
    // A failed ASSERT returns only from this helper, leaving the status unread when the wait timed
    // out.
    ASSERT_TRUE(status.has_value()) << "the program is still running";
    // WIFEXITED is false for death by a signal, so a crash fails here too.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

} // namespace e2e
