// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: its frame and size, the close path that runs once, and the
// end of the program from outside (signals).

#include "app/program.h"
#include "host/main_window.h"
#include "host/session_end.h"
#include "recording_services.h"
#include "ui/router.h"
#include "ui/window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Fixture: a ui::Window with a File submenu holding Exit and an About command beside it, and a
// host::MainWindow over that tree with a counting close handler.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        using ui::MenuItem;
        MenuItem& file = uiWindow.menu.add(MenuItem::submenu("fileMenu", "File"));
        exitItem = &file.add(MenuItem::command("exitItem", "&Exit", [] {}));
        uiWindow.menu.add(MenuItem::command("aboutItem", "About", [] {}));
        // Built after the tree is filled, so the bar holds the two top-level entries counted
        // later.
        window = newWindow();
    }

    std::unique_ptr<host::MainWindow> newWindow() {
        // The lambda is the close handler MainWindow consults on each close request; its answer
        // decides whether the window closes.
        return std::make_unique<host::MainWindow>(uiWindow, app, router,
                                                  [this] { return closeRequested(); });
    }

    // The close handler: counts its runs and answers as told.
    bool closeRequested() {
        ++closeRuns;
        // Lets a test act while the handler runs, such as asking to close again.
        if (duringClose)
            duringClose();
        return mayClose;
    }

    // Members are built in declaration order, so services, app and uiWindow exist before router
    // takes them, and window, declared last, is destroyed first.
    testsupport::RecordingServices services;
    ui::Application app{services};
    // 731 by 642 is the client area; the window adds the menu bar's height.
    ui::Window uiWindow{"mainScreen", app::program::nameAndVersion, 731, 642};
    ui::MenuItem* exitItem = nullptr;
    ui::PointerRouter router{uiWindow, app};
    int closeRuns = 0;
    bool mayClose = true;
    std::function<void()> duringClose;
    std::unique_ptr<host::MainWindow> window;
};

TEST_F(MainWindowTest, ShowsCaptionMenuAndClientAreaAtAFixedSize) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_EQ(window->windowTitle(), app::program::nameAndVersion);
    EXPECT_EQ(window->centralWidget(), &window->client());
    EXPECT_EQ(window->client().size(), QSize(731, 642));
    ASSERT_NE(window->menuBar(), nullptr);
    EXPECT_EQ(window->menuBar()->actions().size(), 2);

    EXPECT_EQ(window->width(), 731);
    // The client sits below the bar, so a 30-pixel bar would make the window 672 high.
    EXPECT_EQ(window->height(), window->menuBar()->height() + 642);
    // Equal minimum and maximum sizes leave nothing to resize.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "no resizing";
    EXPECT_EQ(window->client().mapTo(window.get(), QPoint(0, 0)),
              QPoint(0, window->menuBar()->height()));

    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

TEST_F(MainWindowTest, TheMenuBarFollowsItemsEnabledThroughTheWindow) {
    // Exit: the first action of the first top-level menu, File.
    QAction* exit = window->menuBar()->actions().at(0)->menu()->actions().at(0);
    uiWindow.enableMenuItem(*exitItem, false);
    EXPECT_FALSE(exit->isEnabled());
    uiWindow.enableMenuItem(*exitItem, true);
    EXPECT_TRUE(exit->isEnabled());
    // A window closed and gone leaves no listener behind.
    window.reset();
    uiWindow.enableMenuItem(*exitItem, false);
    EXPECT_FALSE(exitItem->enabled);
}

TEST_F(MainWindowTest, RefusesToBeMaximized) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QSize shown = window->size();

    window->showMaximized();
    // Lets the maximise request be processed before the state and size are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), shown);
}

TEST_F(MainWindowTest, ClosesWhenTheCloseHandlerAllowsAndRunsItOnce) {
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closeRuns, 1);

    // The second close finds the window closed and returns true without asking the handler.
    EXPECT_TRUE(window->close()) << "a later request finds the window closed";
    EXPECT_EQ(closeRuns, 1);
}

TEST_F(MainWindowTest, StaysOpenWhenTheCloseHandlerRefusesAndAsksAgainNextTime) {
    window->show();
    mayClose = false;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());

    mayClose = true;
    EXPECT_TRUE(window->close());
    // A refusal leaves nothing behind: the next request asks again.
    EXPECT_EQ(closeRuns, 2);
}

TEST_F(MainWindowTest, ACloseRequestedWhileClosingIsTurnedAway) {
    window->show();
    duringClose = [&] { window->close(); };
    // The nested close inside the handler is turned away with no second run, and the outer close
    // still succeeds.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closeRuns, 1);
}

TEST_F(MainWindowTest, EndingSignalsKeepThePaintingOnce) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        int kept = 0;
        {
            // SessionEnd lives only in this block; its callback stands for keeping the painting.
            host::SessionEnd sessionEnd([&] { ++kept; });
            std::raise(signal);
            // qWaitFor processes events until the callback has run, which also covers delivery
            // through the event loop.
            ASSERT_TRUE(QTest::qWaitFor([&] { return kept > 0; }));
            std::raise(signal);
            QTest::qWait(50);
            EXPECT_EQ(kept, 1);
            // The signal path never goes through the window's close handler.
            EXPECT_EQ(closeRuns, 0) << "no close request, which might wait for an OK";
        }
        struct sigaction restored {};
        ::sigaction(signal, nullptr, &restored);
        // A null new action only reads the disposition; with SessionEnd gone it must be the
        // default again.
        EXPECT_EQ(restored.sa_handler, SIG_DFL) << "handler given back";
    }
}

} // namespace
