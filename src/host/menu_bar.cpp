#include "host/menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace host {

namespace {

QAction* commandFor(const ui::MenuItem& item, ui::Application& app, QObject* owner) {
    auto* action = new QAction(QString::fromStdString(item.caption), owner);
    action->setEnabled(item.enabled);
    QList<QKeySequence> keys;
    for (const std::string& shortcut : item.shortcuts)
        keys.append(QKeySequence(QString::fromStdString(shortcut), QKeySequence::PortableText));
    action->setShortcuts(keys);
    QObject::connect(action, &QAction::triggered, owner, [&item, &app] {
        if (item.onChoose)
            app.handle(item.onChoose);
    });
    return action;
}

void addItems(QWidget& menu, const ui::MenuItem& parent, ui::Application& app) {
    for (const ui::MenuItem& item : parent.items) {
        if (item.items.empty()) {
            menu.addAction(commandFor(item, app, &menu));
            continue;
        }
        auto* submenu = new QMenu(QString::fromStdString(item.caption), &menu);
        submenu->menuAction()->setEnabled(item.enabled);
        addItems(*submenu, item, app);
        menu.addAction(submenu->menuAction());
    }
}

// The actions stand in the same order as the items they were made from.
void refreshItems(QWidget& menu, const ui::MenuItem& parent) {
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = 0; i < actions.size() && i < static_cast<qsizetype>(parent.items.size());
         ++i) {
        const ui::MenuItem& item = parent.items[static_cast<std::size_t>(i)];
        actions[i]->setEnabled(item.enabled);
        if (QMenu* submenu = actions[i]->menu())
            refreshItems(*submenu, item);
    }
}

} // namespace

void refreshMenuBar(QMenuBar& bar, const ui::MenuItem& root) {
    refreshItems(bar, root);
}

QMenuBar* buildMenuBar(const ui::MenuItem& root, ui::Application& app, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    addItems(*bar, root, app);
    return bar;
}

} // namespace host
