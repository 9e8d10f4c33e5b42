// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace app {

// What becomes of the painting when the program is asked to end, whatever way.
//
// A close request saves the painting. When that fails, the failure is reported and
// the window stays open, so the child sees it and the painting is still there. When
// the very next close request comes within `repeatWindow` of that failure and its
// save fails again, the program ends anyway: it first writes a rescue copy and says
// where ("The painting was kept in <path>"). When even that fails, it asks whether
// to close and lose the painting; unless the answer is yes, the window stays. A
// failure older than `repeatWindow` counts no more: the window stays open once
// again.
//
// When the program is ended from outside (session end, a signal), there is no second
// chance and no one to click OK: the save, else the rescue copy, happens at once and
// the message is given back for a report that waits for nobody.
//
// Once the painting is saved or rescued, or the program has given up, further
// requests find nothing to do.
class CloseGuard {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds repeatWindow{120};

    // `save` saves the painting where it belongs and throws on failure; `rescue`
    // writes the rescue copy and returns its path, or throws; `report` shows a
    // message and may wait for the user; `confirm` asks a question, true for yes.
    CloseGuard(std::function<void()> save, std::function<std::string()> rescue,
               std::function<void(const std::string&)> report,
               std::function<bool(const std::string&)> confirm,
               Clock now = &std::chrono::steady_clock::now);

    // A close request of the user: whether the window may close.
    bool closeRequested();
    // The program ends from outside: keeps the painting as best it can. Gives the
    // message to show, or nothing when the painting was saved where it belongs.
    std::optional<std::string> programEnding();

    bool finished() const { return finished_; }

private:
    // The save's failure message, or nothing when it succeeded.
    std::optional<std::string> trySave();
    // The rescue copy as the last resort: the message that says where it is, or
    // nothing when it could not be written.
    std::optional<std::string> tryRescue();
    // The same, with the message that tells the outcome either way.
    std::string rescueAfter(const std::string& failure);

    std::function<void()> save_;
    std::function<std::string()> rescue_;
    std::function<void(const std::string&)> report_;
    std::function<bool(const std::string&)> confirm_;
    Clock now_;
    std::optional<std::chrono::steady_clock::time_point> lastFailure_;
    bool finished_ = false;
};

} // namespace app
