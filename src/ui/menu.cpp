// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/menu.h"

namespace ui {

MenuItem* MenuItem::find(const std::string& itemName) {
    if (!name.empty() && name == itemName)
        return this;
    for (MenuItem& item : items)
        if (MenuItem* found = item.find(itemName))
            return found;
    return nullptr;
}

} // namespace ui
