// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar built from a menu tree: structure, access keys, the blank item,
// a command on the bar itself, and failures reported like any handler's.

#include "graphics/error.h"
#include "host/menu_bar.h"
#include "recording_services.h"
#include "ui/window.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::MenuItem;

// Keeps each text as Qt holds it, with its & access-key marks and empty texts, in menu order.
QStringList textsOf(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

// A tree of the program's shape, with commands that count their clicks.
class MenuBarTest : public ::testing::Test {
protected:
    // The tree: File with Clear, a Load Image submenu of two commands, a blank and Exit; About
    // sits on the bar itself.
    MenuBarTest() {
        root = MenuItem::submenu(
            "menuBar", "",
            {MenuItem::submenu(
                 "fileMenu", "File",
                 {MenuItem::command("clearItem", "&Clear Current Painting", [this] { ++clears; }),
                  MenuItem::submenu("loadMenu", "&Load Image",
                                    {MenuItem::command("slotItem1", "Bitmap &1", [] {}),
                                     MenuItem::command("slotItem2", "Bitmap &2", [] {})}),
                  MenuItem::blank(),
                  MenuItem::command("exitItem", "&Exit",
                                    [] {
                                        // Exit's handler fails on purpose, so the bar's reporting
                                        // of a handler's failure can be checked.
                                        throw graphics::Error(graphics::Message::cannotCreateFile,
                                                              "/x/LastBMP.bmp");
                                    })}),
             MenuItem::command("aboutItem", "About", [this] { ++abouts; })});
        // The bar is built from the finished tree.
        bar = std::make_unique<host::MenuBar>(root, app, nullptr);
    }

    // fileItem indexes File's actions: 0 Clear, 1 Load Image, 2 the blank, 3 Exit.
    QMenu* fileMenu() { return bar->actions().at(0)->menu(); }
    QAction* fileItem(int index) { return fileMenu()->actions().at(index); }

    MenuItem root;
    testsupport::RecordingServices services;
    ui::Application app{services};
    // Declared last, so the bar is destroyed before the tree and application it was built from.
    std::unique_ptr<host::MenuBar> bar;
    int clears = 0;
    int abouts = 0;
};

TEST_F(MenuBarTest, MirrorsTheTreeWithItsAccessKeys) {
    EXPECT_EQ(textsOf(bar->actions()), (QStringList{"File", "About"}));
    ASSERT_NE(fileMenu(), nullptr);
    // A command on the bar has no menu of its own.
    EXPECT_EQ(bar->actions().at(1)->menu(), nullptr) << "About is a command on the bar";
    // The & marks are kept in the texts for Qt to turn into access keys; the blank is the empty
    // third text.
    EXPECT_EQ(textsOf(fileMenu()->actions()),
              (QStringList{"&Clear Current Painting", "&Load Image", "", "&Exit"}));
    QMenu* loadImage = fileItem(1)->menu();
    ASSERT_NE(loadImage, nullptr);
    EXPECT_EQ(textsOf(loadImage->actions()), (QStringList{"Bitmap &1", "Bitmap &2"}));
}

TEST_F(MenuBarTest, BlankItemIsADisabledEmptyItemNotASeparator) {
    QAction* blank = fileItem(2);
    EXPECT_TRUE(blank->text().isEmpty());
    EXPECT_FALSE(blank->isEnabled());
    // A disabled empty entry, not a separator line.
    EXPECT_FALSE(blank->isSeparator());
    for (int other : {0, 1, 3})
        EXPECT_TRUE(fileItem(other)->isEnabled()) << other;
}

TEST_F(MenuBarTest, NoItemHasAShortcutKey) {
    // A stack of pending actions walks every level of the tree, so nested submenus are checked
    // too.
    QList<QAction*> pending = bar->actions();
    while (!pending.empty()) {
        QAction* action = pending.back();
        pending.pop_back();
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
        if (action->menu())
            for (QAction* child : action->menu()->actions())
                pending.push_back(child);
    }
}

TEST_F(MenuBarTest, ChoosingAnItemRunsItsHandler) {
    // trigger runs the handler with no menu shown.
    fileItem(0)->trigger();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(abouts, 0);
    EXPECT_TRUE(services.errors.empty());
}

TEST_F(MenuBarTest, FailureOfAHandlerIsReported) {
    fileItem(3)->trigger();
    // The thrown error reaches the services as its text, with the path filled in, instead of
    // escaping trigger.
    EXPECT_EQ(services.errors, (std::vector<std::string>{"Cannot create file /x/LastBMP.bmp."}));
}

TEST_F(MenuBarTest, ClickingACommandOnTheBarActsAtOnce) {
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    QAction* about = bar->actions().at(1);
    // A real mouse click at the centre of About's place on the bar.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, bar->actionGeometry(about).center());
    EXPECT_EQ(abouts, 1);
    // About opens no popup; its handler ran on the click.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu was opened";
}

TEST(MenuBar, DisabledItemsStayDisabled) {
    MenuItem root =
        MenuItem::submenu("root", "",
                          {MenuItem::submenu("sub", "&Sub", {MenuItem::command("a", "&A", [] {})}),
                           MenuItem::command("b", "&B", [] {})});
    // Both the submenu and the command are disabled in the model before the bar is built.
    root.items.front().enabled = false;
    root.items.back().enabled = false;
    testsupport::RecordingServices services;
    ui::Application app{services};
    host::MenuBar bar(root, app, nullptr);
    EXPECT_FALSE(bar.actions().at(0)->isEnabled());
    EXPECT_FALSE(bar.actions().at(1)->isEnabled());
}

TEST(MenuBar, ItemsFollowTheirEnabledStateAndCarryTheirShortcuts) {
    MenuItem root = MenuItem::submenu("root", "");
    MenuItem& edit = root.add(MenuItem::submenu("editMenu", "Edit"));
    // Shortcuts are given as text, one entry per key sequence.
    MenuItem& undoItem = edit.add(MenuItem::command("undoItem", "&Undo", [] {}, {"Ctrl+Z"}));
    MenuItem& redoItem =
        edit.add(MenuItem::command("redoItem", "&Redo", [] {}, {"Ctrl+Shift+Z", "Ctrl+Y"}));
    undoItem.enabled = false;
    testsupport::RecordingServices services;
    ui::Application app{services};
    host::MenuBar bar(root, app, nullptr);
    QMenu* editMenu = bar.actions().at(0)->menu();
    QAction* undo = editMenu->actions().at(0);
    QAction* redo = editMenu->actions().at(1);
    // "Ctrl+Z" arrives as a key sequence of Control and Z.
    EXPECT_EQ(undo->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Two shortcuts stay two, in the order given.
    EXPECT_EQ(redo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());

    // Each item followed on its own: the other keeps its state.
    undoItem.enabled = true;
    redoItem.enabled = false;
    // follow reads one item's enabled field into its action; redo's change is not shown until it
    // is followed in turn.
    bar.follow(undoItem);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    bar.follow(redoItem);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // A submenu follows too.
    edit.enabled = false;
    bar.follow(edit);
    // For a submenu the action on the bar is its menuAction.
    EXPECT_FALSE(editMenu->menuAction()->isEnabled());
}

} // namespace

namespace {

// A checkable item shows the mark the program decides, whatever Qt's own
// flip on a click would make of it.
TEST(CheckableMenuItem, ShowsTheMarkTheProgramDecides) {
    ui::Window window("w", "", 10, 10);
    testsupport::RecordingServices services;
    ui::Application app{services};
    bool on = false;
    int chosen = 0;
    ui::MenuItem* toggle = nullptr;
    ui::MenuItem* stays = nullptr;
    // A fresh tree replaces the window's menu before the bar is built.
    window.menu = MenuItem::submenu("menuBar", "");
    MenuItem& menu = window.menu.add(MenuItem::submenu("accessMenu", "Access"));
    toggle = &menu.add(MenuItem::checkbox("toggle", "Toggle", [&] {
        on = !on;
        // Goes back through the window, whose listener passes the item to bar.follow; toggle is
        // set by the time the handler can run.
        window.checkMenuItem(*toggle, on);
    }));
    // A choice among several stays checked when chosen again.
    stays = &menu.add(MenuItem::checkbox("stays", "Stays", [&] { ++chosen; }));
    // Checked in the model before the bar exists, so its action starts checked.
    stays->checked = true;
    host::MenuBar bar(window.menu, app, nullptr);
    // Each item the window changes is handed to the bar; removed at the end, since it refers to
    // bar.
    window.setMenuListener([&bar](const MenuItem& item) { bar.follow(item); });
    QAction* toggleAction = bar.actions().at(0)->menu()->actions().at(0);
    QAction* staysAction = bar.actions().at(0)->menu()->actions().at(1);
    ASSERT_TRUE(toggleAction->isCheckable());
    EXPECT_FALSE(toggleAction->isChecked());
    EXPECT_TRUE(staysAction->isChecked());
    toggleAction->trigger();
    EXPECT_TRUE(toggleAction->isChecked());
    // Each click shows the state the handler chose.
    toggleAction->trigger();
    EXPECT_FALSE(toggleAction->isChecked());
    staysAction->trigger();
    EXPECT_EQ(chosen, 1);
    // The handler leaves the mark alone, so the action must stay checked although a click on a
    // checkable action flips it in Qt.
    EXPECT_TRUE(staysAction->isChecked());
    // The program checks an item on its own: the bar follows.
    window.checkMenuItem(*toggle, true);
    EXPECT_TRUE(toggleAction->isChecked());
    // The bar is destroyed before the window, so its listener is taken off first.
    window.setMenuListener(nullptr);
}

} // namespace
