// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/access_input.h"

#include <algorithm>

namespace app {

using ui::Held;
using ui::PointerButton;
using ui::PointerEvent;

namespace {
// Builds the events the modes send to the router in place of the mouse's own; every field but
// position, button and held keeps PointerEvent's defaults.
PointerEvent eventAt(graphics::Point at, PointerButton button, Held held) {
    PointerEvent e;
    e.position = at;
    e.button = button;
    e.held = held;
    return e;
}
} // namespace

AccessInput::AccessInput(ui::PointerRouter& router, MainScreen& screen,
                         std::function<Clock::time_point()> clock)
    : router_(router), screen_(screen), clock_(std::move(clock)) {}

// Asks the router which control lies under the point, so a point over any other control, or over
// none, counts as off the painting.
bool AccessInput::onPainting(graphics::Point at) const {
    return router_.controlAt(at) == &screen_.controls().painting;
}

// Stores the position first, so a line ended below by this press ends where the press is.
void AccessInput::press(const PointerEvent& event) {
    pointer_ = event.position;
    const AccessModes& modes = screen_.accessModes();
    // A click of the mouse is a click: no dwell until the pointer moves on.
    if (modes.dwell)
        rest_.spend();
    const bool painting = onPainting(event.position);
    // A press on the painting with a line open, or with Click to Draw on, never reaches the
    // router: it starts or ends the line, and its button is recorded so that its release is
    // dropped too. For example, with Click to Draw on, a left press on the painting sends the
    // router a right press, and the left release that follows goes nowhere.
    if (painting && (lineOpen_ || modes.clickToDraw)) {
        swallowedReleases_ |= Held::of(event.button);
        if (lineOpen_)
            endLine(event.position);
        else
            startLine(event.position);
    } else {
        // Off the painting, an open line is ended first, so the press reaches the router with no
        // right-button stroke still held.
        if (lineOpen_)
            endLine(pointer_);
        router_.press(event);
    }
    changed();
}

void AccessInput::release(const PointerEvent& event) {
    const std::uint8_t button = Held::of(event.button);
    // Clears only this button's bit, so a swallowed release of another button stays pending.
    if (swallowedReleases_ & button) {
        swallowedReleases_ &= static_cast<std::uint8_t>(~button);
        return;
    }
    // Releases end no line: only a press does.
    if (!lineOpen_)
        router_.release(event);
}

void AccessInput::move(const PointerEvent& event) {
    pointer_ = event.position;
    if (!lineOpen_) {
        router_.move(event);
    } else {
        // Adding Right to the held buttons makes the router see a right-button drag, so each move
        // draws.
        PointerEvent drawing = event;
        drawing.held = drawing.held | Held::Right;
        router_.move(drawing);
    }
    if (screen_.accessModes().dwell) {
        rest_.move(event.position, clock_());
        // A hand on a button is using it: no dwell clicks under a drag.
        if (event.held.has(Held::Left) || event.held.has(Held::Right) ||
            event.held.has(Held::Middle))
            rest_.spend();
    }
    changed();
}

// Turning dwell off forgets the rest. A line stays open while any mode that can end it with a
// press, a dwell or a key remains on; with all three off, it ends at the pointer.
void AccessInput::modesChanged() {
    const AccessModes& modes = screen_.accessModes();
    if (!modes.dwell)
        rest_.reset();
    if (lineOpen_ && !modes.dwell && !modes.clickToDraw && !modes.keysMovePointer)
        endLine(pointer_);
    changed();
}

// Clamps each coordinate to the window. For example, at x = 5 an offset of -10 gives x = 0. The
// move goes through move() with no button held, so it draws an open line and starts a rest, as a
// mouse move would.
void AccessInput::moveKeyPointer(graphics::Point offset) {
    const ui::Window& window = screen_.window();
    const graphics::Point to{std::clamp(pointer_.x + offset.x, 0, window.width() - 1),
                             std::clamp(pointer_.y + offset.y, 0, window.height() - 1)};
    move(eventAt(to, PointerButton::Left, {}));
}

// Unlike press(), this toggles a line on the painting whether or not Click to Draw is on.
void AccessInput::clickKeyPointer() {
    if (onPainting(pointer_)) {
        if (lineOpen_)
            endLine(pointer_);
        else
            startLine(pointer_);
    } else {
        clickAt(pointer_);
    }
    changed();
}

// Only records the point: no event reaches the router.
void AccessInput::placePointer(graphics::Point client) {
    pointer_ = client;
    changed();
}

void AccessInput::endOpenLine() {
    if (!lineOpen_)
        return;
    endLine(pointer_);
    changed();
}

void AccessInput::startLine(graphics::Point at) {
    router_.press(eventAt(at, PointerButton::Right, Held::Right));
    lineOpen_ = true;
}

// The release goes to whatever control lies at the point. The screen is told to end the line as
// well, for the case where that control is not the painting.
void AccessInput::endLine(graphics::Point at) {
    router_.release(eventAt(at, PointerButton::Right, {}));
    // Ended off the painting, the release went elsewhere.
    screen_.endLine();
    lineOpen_ = false;
}

// An open line ends at the stored pointer, not at the click's point.
void AccessInput::clickAt(graphics::Point at) {
    if (lineOpen_)
        endLine(pointer_);
    router_.press(eventAt(at, PointerButton::Left, Held::Left));
    router_.release(eventAt(at, PointerButton::Left, {}));
}

// A dwell is under way only when dwell is on, the pointer rests, the control under the rest has a
// dwell target, and either dwell is not paused or the control is the pause button.
std::optional<AccessInput::Dwell> AccessInput::dwellUnderWay() const {
    const AccessModes& modes = screen_.accessModes();
    const std::optional<RestDetector::Rest> rest = rest_.rest();
    if (!modes.dwell || !rest)
        return std::nullopt;
    ui::Control* control = router_.controlAt(rest->at);
    const MainScreen::DwellTarget target = screen_.dwellTarget(control);
    using Target = MainScreen::DwellTarget;
    // Paused, only the pause picture still listens, to play on. A swatch
    // under an open line chooses nothing, as under a held button.
    const bool listening = !screen_.dwellPaused() || control == &screen_.controls().pauseButton;
    if (target == Target::None || !listening || (target == Target::Choice && lineOpen_))
        return std::nullopt;
    // Colours and widths take half the time: a glance passes quicker still.
    const Clock::duration takes = target == Target::Choice ? modes.dwellTime / 2 : modes.dwellTime;
    return Dwell{rest->at, rest->since, takes, control, target};
}

std::optional<AccessInput::Progress> AccessInput::progress() const {
    const std::optional<Dwell> dwell = dwellUnderWay();
    if (!dwell)
        return std::nullopt;
    // For example, 300 ms into a 1000 ms dwell gives 0.3. An overdue dwell is clamped to 1.
    const double filled = std::chrono::duration<double>(clock_() - dwell->since) /
                          std::chrono::duration<double>(dwell->takes);
    return Progress{dwell->at, std::clamp(filled, 0.0, 1.0)};
}

std::optional<Clock::duration> AccessInput::nextWake() const {
    const std::optional<Dwell> dwell = dwellUnderWay();
    if (!dwell)
        return std::nullopt;
    // The wait is capped at one frame so the progress mark is redrawn as it fills. For example,
    // 500 ms left gives 40 ms, and an overdue dwell gives zero.
    const Clock::duration left = dwell->since + dwell->takes - clock_();
    return std::clamp(left, Clock::duration::zero(), Clock::duration(frame));
}

void AccessInput::tick() {
    const std::optional<Dwell> dwell = dwellUnderWay();
    if (dwell && clock_() - dwell->since >= dwell->takes) {
        // Spending the rest before acting stops the same rest from acting again on the next tick.
        rest_.spend();
        act(*dwell);
    }
    changed();
}

void AccessInput::act(const Dwell& dwell) {
    using Target = MainScreen::DwellTarget;
    switch (dwell.target) {
    case Target::Painting:
        if (lineOpen_)
            endLine(dwell.at);
        else
            startLine(dwell.at);
        break;
    case Target::Button:
        clickAt(dwell.at);
        break;
    case Target::Choice:
        screen_.chooseByDwell(dwell.control);
        break;
    case Target::None:
        break;
    }
}

void AccessInput::changed() {
    if (onChanged)
        onChanged();
}

} // namespace app
