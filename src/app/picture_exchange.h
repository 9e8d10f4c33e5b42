// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/menu.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace app {

// What the host does to take the painting out to the desktop and bring
// pictures in: printing, a copy in the Pictures folder, the clipboard, the
// file manager. main() connects them; one not connected does nothing.
struct ExchangeCommands {
    std::function<void()> print;
    std::function<void()> saveCopy;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> showPicturesFolder;
};

// A menu item that runs one of the exchange commands.
struct ExchangeItem {
    std::string_view name;
    std::string_view caption;
    std::function<void()> ExchangeCommands::*command;
    std::vector<std::string_view> shortcuts;
};

// The File menu's items after the blank one, before Exit.
inline const std::array<ExchangeItem, 3> fileExchangeItems{{
    {"printItem", "&Print...", &ExchangeCommands::print, {"Ctrl+P"}},
    {"saveCopyItem", "&Save a Copy to Pictures", &ExchangeCommands::saveCopy, {"Ctrl+S"}},
    {"showFolderItem", "Show Pictures &Folder", &ExchangeCommands::showPicturesFolder, {}},
}};

// The Edit menu's items after its separator.
inline const std::array<ExchangeItem, 2> editExchangeItems{{
    {"copyItem", "&Copy", &ExchangeCommands::copy, {"Ctrl+C"}},
    {"pasteItem", "&Paste", &ExchangeCommands::paste, {"Ctrl+V"}},
}};

// Adds the items to a menu, each running its command as chosen; gives back
// the handle of the last one added.
ui::MenuItem& addExchangeItems(ui::MenuItem& menu, std::span<const ExchangeItem> items,
                               const ExchangeCommands& commands);

} // namespace app
