// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot.h"

#include <cctype>
#include <stdexcept>

namespace e2e {

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    // The channels are widened to int so that uint8_t prints as a number rather than a character,
    // e.g. (255, 0, 255).
    return os << '(' << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ')';
}

namespace {

// The next header number of a PPM, past white space and comments.
int headerNumber(const std::string& bytes, std::size_t& at) {
    // Skips white space and any "#" comment up to its newline, repeating until a number starts. It
    // reads at most six digits so the value fits an int, and throws when no digit is found,
    // including at the end of the data.
    for (;;) {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
            continue;
        }
        break;
    }
    int value = 0;
    const std::size_t start = at;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) &&
           at - start < 6)
        value = value * 10 + (bytes[at++] - '0');
    if (at == start)
        throw std::runtime_error("not a PPM picture: bad header");
    return value;
}

} // namespace

Screenshot Screenshot::fromPpm(const std::string& bytes) {
    if (bytes.rfind("P6", 0) != 0)
        throw std::runtime_error("not a binary PPM picture");
    std::size_t at = 2;
    Screenshot shot;
    shot.width_ = headerNumber(bytes, at);
    shot.height_ = headerNumber(bytes, at);
    if (headerNumber(bytes, at) != 255)
        throw std::runtime_error("PPM picture with more than 8 bits per channel");
    // Exactly one byte is skipped because the first pixel byte may itself look like white space.
    ++at; // the single white-space character before the pixels
    const std::size_t size = static_cast<std::size_t>(shot.width_) * shot.height_ * 3;
    // Trailing bytes past width × height × 3 are ignored.
    if (bytes.size() < at + size)
        throw std::runtime_error("PPM picture cut short");
    shot.rgb_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    return shot;
}

Rgb Screenshot::at(Point p) const {
    if (!contains(p))
        throw std::out_of_range("point outside the screenshot");
    // Rows run top-down, three bytes per pixel: at width 1024, (2, 1) starts at (1024 + 2) × 3 =
    // 3078.
    const std::size_t i = (static_cast<std::size_t>(p.y) * width_ + p.x) * 3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

} // namespace e2e
