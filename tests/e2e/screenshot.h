// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c);

struct Point {
    int x = 0;
    int y = 0;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
};

// The colours of a picture of the screen.
class Screenshot {
public:
    // Reads a binary PPM (P6, maximum value 255), as ImageMagick writes it.
    static Screenshot fromPpm(const std::string& bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
    Rgb at(Point p) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

} // namespace e2e
