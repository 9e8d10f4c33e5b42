#pragma once

#include <cstdint>

namespace toolkit {

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// The keys and mouse buttons held during a pointer event, and the mark of the
// second press of a double click.
class ShiftState {
public:
    enum Flag : std::uint8_t {
        Shift = 1,
        Alt = 2,
        Ctrl = 4,
        Left = 8,
        Right = 16,
        Middle = 32,
        Double = 64,
    };

    constexpr ShiftState() = default;
    constexpr ShiftState(std::uint8_t flags) : flags_(flags) {}
    constexpr bool has(Flag f) const { return (flags_ & f) != 0; }
    constexpr std::uint8_t flags() const { return flags_; }
    friend constexpr bool operator==(ShiftState, ShiftState) = default;
    friend constexpr ShiftState operator|(ShiftState a, ShiftState b) {
        return ShiftState(static_cast<std::uint8_t>(a.flags_ | b.flags_));
    }

    static constexpr Flag of(MouseButton b) {
        return b == MouseButton::Left ? Left : b == MouseButton::Right ? Right : Middle;
    }

private:
    std::uint8_t flags_ = 0;
};

enum class Cursor : std::uint8_t { Default, Arrow, HandPoint, HourGlass };

} // namespace toolkit
