// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Showing and closing the About box beside a main window.

#include "app/program.h"
#include "host/about/about_box.h"
#include "qt_printers.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using app::AboutBox;

// A main window on the screen, and the box that belongs to it.
class AboutBoxShowing : public ::testing::Test {
protected:
    void SetUp() override { placeMainWindow({200, 150, 700, 500}); }

    void placeMainWindow(const QRect& frame) {
        mainWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        mainWindow.move(frame.topLeft());
        mainWindow.resize(frame.size() - (mainWindow.frameSize() - mainWindow.size()));
        QApplication::processEvents();
        ASSERT_EQ(mainWindow.frameGeometry(), frame);
    }

    void activateMainWindow() {
        mainWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    }

    void showAndWait(AboutBox& box) {
        box.showBox();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }

    // Where the box's frame stands when centred over the main window's frame.
    static QPoint centred(const QRect& mainFrame, const QSize& boxFrame) {
        return mainFrame.topLeft() + QPoint((mainFrame.width() - boxFrame.width()) / 2,
                                            (mainFrame.height() - boxFrame.height()) / 2);
    }

    QWidget mainWindow;
    AboutBox box{&mainWindow};
};

TEST_F(AboutBoxShowing, FirstShowingCentresTheBoxOverTheMainWindow) {
    ASSERT_FALSE(box.isVisible());
    showAndWait(box);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.frameGeometry().topLeft(),
              centred(mainWindow.frameGeometry(), box.frameGeometry().size()));
    // Modeless: nothing waits for the box, and the main window stays usable.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
}

struct FarCorner {
    const char* name;
    QRect mainFrame;
    bool leftClamped;
    bool topClamped;
};

TEST_F(AboutBoxShowing, CentredPositionBelowZeroBecomesZero) {
    const FarCorner corners[] = {
        // Main windows narrower or lower than the box, near the screen's edges.
        {"far left", {10, 150, 100, 500}, true, false},
        {"far up", {200, 10, 700, 80}, false, true},
        {"far top-left", {10, 10, 100, 80}, true, true},
    };
    for (const FarCorner& c : corners) {
        SCOPED_TRACE(c.name);
        placeMainWindow(c.mainFrame);
        AboutBox freshBox(&mainWindow);
        showAndWait(freshBox);
        const QPoint unclamped = centred(c.mainFrame, freshBox.frameGeometry().size());
        ASSERT_EQ(unclamped.x() < 0, c.leftClamped);
        ASSERT_EQ(unclamped.y() < 0, c.topClamped);
        EXPECT_EQ(freshBox.frameGeometry().x(), c.leftClamped ? 0 : unclamped.x());
        EXPECT_EQ(freshBox.frameGeometry().y(), c.topClamped ? 0 : unclamped.y());
    }
}

TEST_F(AboutBoxShowing, LaterShowingsKeepWhereTheBoxWas) {
    showAndWait(box);
    const QPoint centredPlace = box.pos();
    box.close();
    placeMainWindow({20, 30, 700, 500});
    showAndWait(box);
    EXPECT_EQ(box.pos(), centredPlace) << "not centred again over the moved main window";

    const QPoint dragged(333, 222);
    box.move(dragged);
    box.close();
    showAndWait(box);
    EXPECT_EQ(box.pos(), dragged);
}

TEST_F(AboutBoxShowing, ShowingWhileShownBringsTheSameBoxToTheFront) {
    showAndWait(box);
    const QPoint dragged(320, 240);
    box.move(dragged);
    activateMainWindow();
    ASSERT_FALSE(box.isActiveWindow());

    showAndWait(box);
    EXPECT_TRUE(box.isActiveWindow());
    EXPECT_EQ(box.pos(), dragged);
}

struct Closer {
    const char* name;
    std::function<void(AboutBox&)> close;
};

TEST_F(AboutBoxShowing, EveryWayOfClosingHidesTheOneBox) {
    const std::vector<Closer> closers = {
        {"OK button", [](AboutBox& b) { b.okButton->click(); }},
        {"Enter on the box: the default button",
         [](AboutBox& b) { QTest::keyClick(&b, Qt::Key_Return); }},
        {"keypad Enter on the box",
         [](AboutBox& b) { QTest::keyClick(&b, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Enter on the focused OK button",
         [](AboutBox& b) { QTest::keyClick(b.okButton, Qt::Key_Return); }},
        // The close box, Close in the window menu and Alt+F4 all ask the
        // window to close.
        {"close request from the window manager", [](AboutBox& b) { b.close(); }},
    };
    showAndWait(box);
    const QPoint place = box.pos();
    for (const Closer& c : closers) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(box.isVisible());
        c.close(box);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 2000));
        // Hidden, not reset: the next showing finds it as it was.
        showAndWait(box);
        EXPECT_EQ(box.pos(), place);
        EXPECT_EQ(box.productName->text(), QString::fromUtf8(app::program::nameAndVersion));
    }
}

TEST_F(AboutBoxShowing, EscapeLeavesTheBoxOpen) {
    showAndWait(box);
    const std::vector<QWidget*> targets = {&box, box.okButton};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target == &box ? "on the box" : "on the OK button");
        QTest::keyClick(target, Qt::Key_Escape);
        // Long enough for an animated click of OK to end.
        QTest::qWait(300);
        EXPECT_TRUE(box.isVisible());
    }
}

// The main window is the program: closing it ends the event loop even while
// the box is open.
TEST_F(AboutBoxShowing, ClosingTheMainWindowEndsTheProgramWhileTheBoxIsShown) {
    showAndWait(box);
    QTimer::singleShot(0, &mainWindow, [this] { mainWindow.close(); });
    constexpr int stuck = 1;
    QTimer::singleShot(3000, qApp, [] { QApplication::exit(stuck); });
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
