// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/main_screen.h"
#include "app/rest_detector.h"
#include "ui/mouse_input.h"
#include "ui/router.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

// The Access menu's modes at work, between the host and the pointer router.
// Everything they do reaches the main screen as the pointer events the mouse
// makes, at client positions:
// - an open line (Click to Draw, a dwell or a key click on the painting) is a
//   right-button stroke: started by a press, every move draws with the button
//   held, leaving the painting continues from its border, a release ends it;
// - a click on a picture button is a left press and release where it rests.
// With every mode off, events pass to the router unchanged.
class AccessInput final : public ui::MouseInput {
public:
    AccessInput(ui::PointerRouter& router, MainScreen& screen,
                std::function<Clock::time_point()> clock);

    void press(const ui::PointerEvent& event) override;
    void move(const ui::PointerEvent& event) override;
    void release(const ui::PointerEvent& event) override;

    // The modes changed in the menu: a rest or a line they no longer allow ends.
    void modesChanged();

    // Keys Move the Pointer: moves the program's pointer by a client offset,
    // kept inside the window, as a mouse move there would.
    void moveKeyPointer(graphics::Point offset);
    // A click at the pointer; on the painting it starts or ends a line.
    void clickKeyPointer();
    // Where the mouse or the keys last put the pointer.
    graphics::Point pointer() const { return pointer_; }
    void placePointer(graphics::Point client);

    // Escape or the window losing focus: the open line ends where the pointer is.
    void endOpenLine();
    bool lineOpen() const { return lineOpen_; }

    // A dwell under way: where it rests and how far it has filled (0 to 1).
    struct Progress {
        graphics::Point at;
        double filled;
    };
    std::optional<Progress> progress() const;
    // Acts on a dwell whose time has come; the host calls it when nextWake says.
    void tick();
    // How long until tick() has something to do or the progress mark to
    // show: nothing while no dwell is under way.
    std::optional<Clock::duration> nextWake() const;
    // How often the progress mark moves on while it fills.
    static constexpr Clock::duration frame = std::chrono::milliseconds(40);

    // Told after every event that changed what the host shows or times: the
    // pointer, the progress mark, the next wake-up.
    std::function<void()> onChanged;

private:
    struct Dwell {
        graphics::Point at;
        Clock::time_point since;
        Clock::duration takes;
        ui::Control* control;
        MainScreen::DwellTarget target;
    };
    std::optional<Dwell> dwellUnderWay() const;
    void act(const Dwell& dwell);
    void startLine(graphics::Point at);
    void endLine(graphics::Point at);
    void clickAt(graphics::Point at);
    bool onPainting(graphics::Point at) const;
    void changed();

    ui::PointerRouter& router_;
    MainScreen& screen_;
    std::function<Clock::time_point()> clock_;
    RestDetector rest_;
    graphics::Point pointer_;
    bool lineOpen_ = false;
    // The buttons whose press started or ended a line: their releases go nowhere.
    std::uint8_t swallowedReleases_ = 0;
};

} // namespace app
