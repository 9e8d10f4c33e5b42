#pragma once

#include <cstdint>

namespace toolkit {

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

inline constexpr Colour clBlack{0, 0, 0};
inline constexpr Colour clMaroon{128, 0, 0};
inline constexpr Colour clGreen{0, 128, 0};
inline constexpr Colour clOlive{128, 128, 0};
inline constexpr Colour clNavy{0, 0, 128};
inline constexpr Colour clPurple{128, 0, 128};
inline constexpr Colour clTeal{0, 128, 128};
inline constexpr Colour clGray{128, 128, 128};
inline constexpr Colour clSilver{192, 192, 192};
inline constexpr Colour clRed{255, 0, 0};
inline constexpr Colour clLime{0, 255, 0};
inline constexpr Colour clYellow{255, 255, 0};
inline constexpr Colour clBlue{0, 0, 255};
inline constexpr Colour clFuchsia{255, 0, 255};
inline constexpr Colour clAqua{0, 255, 255};
inline constexpr Colour clWhite{255, 255, 255};
inline constexpr Colour clBtnFace{Colour::System::ButtonFace};

} // namespace toolkit
