// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace host {

namespace {

// Each leaf becomes an action owned by its menu; shortcuts are parsed as portable text, so each
// spelling means the same keys on every platform.
QAction* commandFor(const ui::MenuItem& item, ui::Application& app, QObject* owner) {
    auto* action = new QAction(QString::fromStdString(item.caption), owner);
    QList<QKeySequence> keys;
    for (const std::string& shortcut : item.shortcuts)
        keys.append(QKeySequence(QString::fromStdString(shortcut), QKeySequence::PortableText));
    action->setShortcuts(keys);
    action->setCheckable(item.checkable);
    action->setChecked(item.checked);
    // The handler holds the item and the application by reference and the action by pointer;
    // passing `owner` as context drops the connection when the menu that owns the action goes.
    QObject::connect(action, &QAction::triggered, owner, [&item, &app, action] {
        if (item.onChoose)
            app.handle(item.onChoose);
        // Qt flips the mark as the item is chosen; the program decides it.
        action->setChecked(item.checked);
    });
    return action;
}

} // namespace

MenuBar::MenuBar(const ui::MenuItem& root, ui::Application& app, QWidget* parent)
    : QMenuBar(parent) {
    addItems(*this, root, app);
}

// Separators are not recorded, so follow cannot reach them; every other item, leaf or submenu, is
// keyed by its address.
void MenuBar::addItems(QWidget& menu, const ui::MenuItem& parent, ui::Application& app) {
    for (const ui::MenuItem& item : parent.items) {
        if (item.separator) {
            auto* line = new QAction(&menu);
            line->setSeparator(true);
            menu.addAction(line);
            continue;
        }
        QAction* action = nullptr;
        if (item.items.empty()) {
            action = commandFor(item, app, &menu);
        } else {
            // A submenu is filled before its own action is enabled and added, so its whole subtree
            // is recorded first.
            auto* submenu = new QMenu(QString::fromStdString(item.caption), &menu);
            addItems(*submenu, item, app);
            action = submenu->menuAction();
        }
        action->setEnabled(item.enabled);
        menu.addAction(action);
        actions_.emplace(&item, action);
    }
}

void MenuBar::follow(const ui::MenuItem& item) {
    // An item the bar never recorded (the root, a separator, an item from another tree) is
    // ignored.
    if (const auto found = actions_.find(&item); found != actions_.end()) {
        found->second->setEnabled(item.enabled);
        found->second->setChecked(item.checked);
    }
}

} // namespace host
