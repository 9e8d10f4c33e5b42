// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/picture_exchange.h"

#include <string>

namespace app {

// Adds one menu item per row and returns the last one added; each item holds commands by reference
// and calls the row's member, reading it and checking that it is set at each click.
ui::MenuItem& addExchangeItems(ui::MenuItem& menu, std::span<const ExchangeItem> items,
                               const ExchangeCommands& commands) {
    ui::MenuItem* last = nullptr;
    for (const ExchangeItem& item : items) {
        std::vector<std::string> shortcuts(item.shortcuts.begin(), item.shortcuts.end());
        last = &menu.add(ui::MenuItem::command(
            std::string(item.name), std::string(item.caption),
            [&commands, command = item.command] {
                if (commands.*command)
                    (commands.*command)();
            },
            std::move(shortcuts)));
    }
    return *last;
}

} // namespace app
