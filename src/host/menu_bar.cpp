#include "host/menu_bar.h"

#include <QAction>
#include <QMenu>

namespace host {

namespace {

QAction* commandFor(const toolkit::MenuItem& item, toolkit::Application& app, QObject* owner) {
    auto* action = new QAction(QString::fromStdString(item.caption), owner);
    action->setEnabled(item.enabled);
    QObject::connect(action, &QAction::triggered, owner, [&item, &app] {
        if (item.onChoose)
            app.handle(item.onChoose);
    });
    return action;
}

void addItems(QWidget& menu, const toolkit::MenuItem& parent, toolkit::Application& app) {
    for (const toolkit::MenuItem& item : parent.items) {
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

} // namespace

QMenuBar* buildMenuBar(const toolkit::MenuItem& root, toolkit::Application& app, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    addItems(*bar, root, app);
    return bar;
}

} // namespace host
