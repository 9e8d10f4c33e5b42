// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/close_guard.h"

#include "graphics/error.h"

namespace app {

namespace {

// The message of the action's failure, or nothing when it succeeded.
template <class Action> std::optional<std::string> failureOf(Action&& action) {
    // Only failures derived from std::exception are turned into a message; any other exception
    // escapes.
    try {
        action();
        return std::nullopt;
    } catch (const std::exception& failure) {
        return graphics::failureText(failure);
    }
}

} // namespace

CloseGuard::CloseGuard(std::function<void()> save, std::function<std::string()> rescue,
                       std::function<void(const std::string&)> report,
                       std::function<bool(const std::string&)> confirm, Clock now)
    : save_(std::move(save)), rescue_(std::move(rescue)), report_(std::move(report)),
      confirm_(std::move(confirm)), now_(std::move(now)) {}

std::optional<std::string> CloseGuard::trySave() {
    return failureOf(save_);
}

// The rescue's own failure message is dropped: the caller shows the save's failure instead.
std::optional<std::string> CloseGuard::tryRescue() {
    std::string path;
    if (failureOf([&] { path = rescue_(); }))
        return std::nullopt;
    return "The painting was kept in " + path;
}

std::string CloseGuard::rescueAfter(const std::string& failure) {
    return tryRescue().value_or("The painting could not be kept: " + failure);
}

bool CloseGuard::closeRequested() {
    if (finished_)
        return true;
    const std::optional<std::string> failure = trySave();
    if (!failure) {
        finished_ = true;
        return true;
    }
    const auto now = now_();
    // For example, with a failure at 0 s, a request at 90 s counts as repeated. A request at 150 s
    // does not: the failure is reported again and the time restarts from 150 s.
    const bool repeated = lastFailure_ && now - *lastFailure_ <= repeatWindow;
    if (!repeated) {
        lastFailure_ = now;
        report_(*failure);
        // A program ending from outside while the report waited has finished.
        return finished_;
    }
    if (const std::optional<std::string> kept = tryRescue()) {
        finished_ = true;
        report_(*kept);
        return true;
    }
    // Nothing can keep the painting: only the user may give it up.
    const bool giveUp = confirm_(
        "The painting could not be saved or kept anywhere: " + graphics::reportText(*failure) +
        " Close anyway and lose the painting?");
    // Keeps a finish set by programEnding while the question waited, even when the answer was no.
    finished_ = finished_ || giveUp;
    return finished_;
}

std::optional<std::string> CloseGuard::programEnding() {
    if (finished_)
        return std::nullopt;
    // Set before saving, so a close request made during or after this finds nothing to do.
    finished_ = true;
    const std::optional<std::string> failure = trySave();
    if (!failure)
        return std::nullopt;
    return rescueAfter(*failure);
}

} // namespace app
