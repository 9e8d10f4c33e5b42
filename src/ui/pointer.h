// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/geometry.h"

#include <cstdint>

namespace ui {

enum class PointerButton : std::uint8_t { Left, Right, Middle };

// What sent the event. A finger and a pen tip act as the left button, a pen's
// barrel or eraser button as the right one.
enum class PointerKind : std::uint8_t { Mouse, Touch, Pen };

// The keys and buttons held during a pointer event.
class Held {
public:
    enum Flag : std::uint8_t {
        Shift = 1,
        Alt = 2,
        Ctrl = 4,
        Left = 8,
        Right = 16,
        Middle = 32,
    };

    constexpr Held() = default;
    constexpr Held(std::uint8_t flags) : flags_(flags) {}
    constexpr bool has(Flag f) const { return (flags_ & f) != 0; }
    // Either drawing button: the left or the right one.
    constexpr bool drawing() const { return has(Left) || has(Right); }
    constexpr std::uint8_t flags() const { return flags_; }
    friend constexpr bool operator==(Held, Held) = default;
    friend constexpr Held operator|(Held a, Held b) {
        return Held(static_cast<std::uint8_t>(a.flags_ | b.flags_));
    }

    static constexpr Flag of(PointerButton b) {
        return b == PointerButton::Left ? Left : b == PointerButton::Right ? Right : Middle;
    }

private:
    std::uint8_t flags_ = 0;
};

// One pointer event as a control receives it. For a press or a release,
// `button` is the button that changed; `held` tells what is held after the
// event (for a press the pressed button is among them, for a release it is not).
// `id` tells apart the fingers touching at once; a mouse is always 0.
// `cancelled` marks a release the system forced (it took a finger away): it
// ends what the press began and does nothing else.
struct PointerEvent {
    graphics::Point position;
    PointerButton button = PointerButton::Left;
    Held held;
    bool doubleClick = false;
    PointerKind kind = PointerKind::Mouse;
    int id = 0;
    bool cancelled = false;
};

enum class Cursor : std::uint8_t { Default, Arrow, Hand, Busy };

} // namespace ui
