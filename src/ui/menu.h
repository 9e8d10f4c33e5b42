// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace ui {

// One entry of a menu bar or menu. An '&' in the caption marks the access key.
// An item with sub-items opens them; one without runs onChoose, also from its
// shortcut keys ("Ctrl+Z", "Ctrl+Shift+Z"). An item stays where it is while
// others are added (the sub-items are a list), so a reference to it is a handle
// that lasts as long as the tree; the program changes an item through its handle.
// A checkable item shows a check mark while `checked`; choosing it runs onChoose,
// which decides what the mark shows.
struct MenuItem {
    std::string name; // for tests and debugging
    std::string caption;
    bool enabled = true;
    std::function<void()> onChoose;
    std::list<MenuItem> items;
    std::vector<std::string> shortcuts;
    // A line between groups of items.
    bool separator = false;
    bool checkable = false;
    bool checked = false;

    static MenuItem command(std::string name, std::string caption, std::function<void()> onChoose,
                            std::vector<std::string> shortcuts = {}) {
        return {std::move(name),     std::move(caption), true, std::move(onChoose), {},
                std::move(shortcuts)};
    }
    static MenuItem submenu(std::string name, std::string caption, std::list<MenuItem> items = {}) {
        return {std::move(name), std::move(caption), true, {}, std::move(items), {}};
    }
    static MenuItem checkbox(std::string name, std::string caption,
                             std::function<void()> onChoose) {
        MenuItem item = command(std::move(name), std::move(caption), std::move(onChoose));
        item.checkable = true;
        return item;
    }
    // An item that can never be chosen, without name or caption.
    static MenuItem blank() { return {{}, {}, false, {}, {}, {}}; }
    static MenuItem separatorLine() { return {{}, {}, false, {}, {}, {}, true}; }

    // Adds an item after the others and gives back its handle.
    MenuItem& add(MenuItem item) { return items.emplace_back(std::move(item)); }

    // The item of that name in this subtree, or nullptr.
    MenuItem* find(const std::string& itemName);
};

} // namespace ui
