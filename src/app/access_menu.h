// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/access_modes.h"
#include "ui/window.h"

#include <array>
#include <functional>

namespace app {

// The Access menu: a checkable item for each mode and the Dwell Time
// submenu, one item of it checked. It holds the modes it shows.
class AccessMenu {
public:
    explicit AccessMenu(ui::Window& window) : window_(window) {}
    AccessMenu(const AccessMenu&) = delete;
    AccessMenu& operator=(const AccessMenu&) = delete;

    // Adds the menu to the end of the menu bar.
    void build(ui::MenuItem& menuBar);

    const AccessModes& modes() const { return modes_; }
    // Shows other modes (read from the settings); tells no one.
    void show(const AccessModes& modes);
    // Told after the user chose an item, with the modes it made.
    std::function<void()> onChosen;

private:
    void addDwellTimes(ui::MenuItem& times);
    void choose(AccessModes modes);

    ui::Window& window_;
    AccessModes modes_;
    // Dwell to Click, Click to Draw, Keys Move the Pointer.
    std::array<ui::MenuItem*, 3> modeItems_{};
    std::array<ui::MenuItem*, dwellTimeTable.size()> timeItems_{};
};

} // namespace app
