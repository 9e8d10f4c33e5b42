// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/application.h"
#include "ui/menu.h"

#include <QMenuBar>
#include <unordered_map>

namespace host {

// The menu bar for the top-level items of `root`: an item with sub-items opens
// a menu, one without acts at once from the bar. Choosing an item runs its
// onChoose as a handler of `app`, so a failure is reported. The tree must
// outlive the bar.
class MenuBar final : public QMenuBar {
public:
    MenuBar(const ui::MenuItem& root, ui::Application& app, QWidget* parent);

    // Shows the item's enabled and checked state, after it changed.
    void follow(const ui::MenuItem& item);

private:
    void addItems(QWidget& menu, const ui::MenuItem& parent, ui::Application& app);

    std::unordered_map<const ui::MenuItem*, QAction*> actions_;
};

} // namespace host
