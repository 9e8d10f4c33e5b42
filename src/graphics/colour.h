// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace graphics {

// A plain 24-bit colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour as the program names it: either a fixed RGB value or a system colour
// (the desktop's button face) that is resolved only when something is drawn.
class Colour {
public:
    enum class System : std::uint8_t { None, ButtonFace };

    constexpr Colour() = default;
    constexpr Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) : rgb_{r, g, b} {}
    constexpr explicit Colour(System s) : system_(s) {}

    constexpr bool isSystem() const { return system_ != System::None; }
    constexpr System system() const { return system_; }
    // The RGB value; for a system colour, the desktop's current value of it.
    // Inline: asked at every line drawn.
    Rgb resolve() const;

    friend constexpr bool operator==(const Colour& a, const Colour& b) {
        return a.system_ == b.system_ && (a.system_ != System::None || a.rgb_ == b.rgb_);
    }

private:
    Rgb rgb_{};
    System system_ = System::None;
};

// The desktop's button-face colour; the host sets it from its palette at start.
void setButtonFace(Rgb rgb);
Rgb buttonFace();

// Inline: asked at every line drawn.
inline Rgb Colour::resolve() const {
    return system_ == System::ButtonFace ? buttonFace() : rgb_;
}

// The named colours of the palette, and the desktop's button face.
namespace colours {
inline constexpr Colour black{0, 0, 0};
inline constexpr Colour maroon{128, 0, 0};
inline constexpr Colour green{0, 128, 0};
inline constexpr Colour olive{128, 128, 0};
inline constexpr Colour navy{0, 0, 128};
inline constexpr Colour purple{128, 0, 128};
inline constexpr Colour teal{0, 128, 128};
inline constexpr Colour gray{128, 128, 128};
inline constexpr Colour silver{192, 192, 192};
inline constexpr Colour red{255, 0, 0};
inline constexpr Colour lime{0, 255, 0};
inline constexpr Colour yellow{255, 255, 0};
inline constexpr Colour blue{0, 0, 255};
inline constexpr Colour fuchsia{255, 0, 255};
inline constexpr Colour aqua{0, 255, 255};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour buttonFace{Colour::System::ButtonFace};
} // namespace colours

} // namespace graphics
