// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/access_menu.h"

namespace app {

namespace {

struct ModeRow {
    const char* name;
    const char* caption;
    bool AccessModes::*mode;
};

// The checkable items in the menu's order; the Dwell Time submenu follows the
// first.
constexpr std::array<ModeRow, 3> modeTable{{
    {"dwellItem", "&Dwell to Click", &AccessModes::dwell},
    {"clickToDrawItem", "&Click to Draw", &AccessModes::clickToDraw},
    {"keysMovePointerItem", "&Keys Move the Pointer", &AccessModes::keysMovePointer},
}};

} // namespace

// Each checkbox is stored at its table index, so show() can check it by that index. Its action
// toggles one flag in a copy of the modes and passes the copy on. The Dwell Time submenu is placed
// straight after the Dwell to Click item.
void AccessMenu::build(ui::MenuItem& menuBar) {
    using ui::MenuItem;
    MenuItem& access = menuBar.add(MenuItem::submenu("accessMenu", "Access"));
    for (std::size_t i = 0; i < modeTable.size(); ++i) {
        const ModeRow& row = modeTable[i];
        modeItems_[i] = &access.add(MenuItem::checkbox(row.name, row.caption, [this, row] {
            AccessModes m = modes_;
            m.*row.mode = !(m.*row.mode);
            choose(m);
        }));
        if (row.mode == &AccessModes::dwell)
            addDwellTimes(access.add(MenuItem::submenu("dwellTimeMenu", "Dwell &Time")));
    }
    show(modes_);
}

void AccessMenu::addDwellTimes(ui::MenuItem& times) {
    for (std::size_t i = 0; i < dwellTimeTable.size(); ++i) {
        const DwellTimeRow& row = dwellTimeTable[i];
        timeItems_[i] = &times.add(ui::MenuItem::checkbox(row.name, row.caption, [this, row] {
            AccessModes m = modes_;
            m.dwellTime = row.time;
            choose(m);
        }));
    }
}

// A dwell time that no row of the table holds leaves every time item unchecked. For example, 700
// ms read from the settings checks none of them.
void AccessMenu::show(const AccessModes& modes) {
    modes_ = modes;
    for (std::size_t i = 0; i < modeTable.size(); ++i)
        window_.checkMenuItem(*modeItems_[i], modes.*modeTable[i].mode);
    for (std::size_t i = 0; i < dwellTimeTable.size(); ++i)
        window_.checkMenuItem(*timeItems_[i], dwellTimeTable[i].time == modes.dwellTime);
}

// The modes are stored before onChosen runs, so the callback reads the new modes through modes().
void AccessMenu::choose(AccessModes modes) {
    show(modes);
    if (onChosen)
        onChosen();
}

} // namespace app
