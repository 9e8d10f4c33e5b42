// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The host's services: the error message box (also for reports made before the
// window is shown), the application-wide pointer shape, closing the window.

#include "host/host_services.h"
#include "message_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

using hosttest::MessageBoxWatcher;

TEST(HostServices, ShowsAFailureInAModalErrorBoxTitledWithTheApplication) {
    QWidget window;
    window.show();
    host::HostServices services;
    services.setMainWindow(window);
    // The watcher's 10 ms timer keeps firing inside the modal box's own event loop, so it can note
    // and close the box while showError is still waiting on it.
    MessageBoxWatcher watcher;

    // Angle brackets in a path must come through as they are.
    services.showError("Cannot open file /home/<kid>/LastBMP.bmp.");

    // Checked straight after the call with no wait, so showError must return only once its box has
    // been shown and closed.
    ASSERT_EQ(watcher.seen().size(), 1u);
    const hosttest::SeenMessageBox& box = watcher.seen()[0];
    EXPECT_EQ(box.title, "Quarvel");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text, "Cannot open file /home/<kid>/LastBMP.bmp.");
    // Plain text stops Qt from reading the angle brackets as markup, so the text shows exactly as
    // given.
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_TRUE(box.modal);
    // The box hangs on the window handed to setMainWindow.
    EXPECT_EQ(box.parent, &window);
}

// A question that risks the painting: yes only when the user says so; Enter, Escape
// or a box closed otherwise all keep it.
TEST(HostServices, AQuestionAnswersNoUnlessYesIsChosen) {
    QWidget window;
    window.show();
    host::HostServices services;
    services.setMainWindow(window);
    // Each case names itself for SCOPED_TRACE, answers the open box its own way, and gives the
    // result confirm must return.
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        bool yes;
    };
    // Enter activates the default button, which the poll requires to be No, so only the click on
    // Yes yields true.
    const Case cases[] = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox* seen = nullptr;
        // confirm blocks in the box's event loop, so a timer started before the call is how the
        // test reaches the box: every 10 ms it scans the top-level widgets for a visible message
        // box.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    seen = box;
                    EXPECT_EQ(box->text(), "Close and lose <it>?");
                    EXPECT_EQ(box->textFormat(), Qt::PlainText);
                    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                              box->button(QMessageBox::No));
                    // Stopped before answering, so the box is checked and answered on one tick
                    // only.
                    poll.stop();
                    c.answer(*box);
                }
        });
        poll.start(10);
        EXPECT_EQ(services.confirm("Close and lose <it>?"), c.yes);
        // A box was found, so confirm really asked rather than answering without one.
        EXPECT_NE(seen, nullptr);
    }
}

TEST(HostServices, FailuresBeforeTheWindowIsShownWaitForIt) {
    QWidget window;
    host::HostServices services;
    // The window is given but not shown, so reports must be held back.
    services.setMainWindow(window);
    MessageBoxWatcher watcher;

    services.showError("First.");
    services.showError("Second.");
    // Fifty milliseconds of event loop is time for several watcher ticks, so any box opened by now
    // would have been seen.
    QTest::qWait(50);
    EXPECT_TRUE(watcher.seen().empty()) << "no box before the window";

    window.show();
    // Showing the window releases the held reports; qWaitFor processes events until both have been
    // seen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.seen().size() == 2; }));
    EXPECT_EQ(watcher.seen()[0].text, "First.");
    EXPECT_EQ(watcher.seen()[1].text, "Second.");
    EXPECT_EQ(watcher.seen()[0].parent, &window);

    services.showError("Later.");
    // No wait: once the window is shown, the box opens and closes within the call.
    ASSERT_EQ(watcher.seen().size(), 3u) << "once shown, a report is shown at once";
    EXPECT_EQ(watcher.seen()[2].text, "Later.");
}

TEST(HostServices, ApplicationCursorOverridesEveryWindowUntilDefault) {
    host::HostServices services;
    // The override cursor is application-wide, so the test starts from none.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);

    services.setApplicationCursor(ui::Cursor::Busy);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Asked twice, Default still restores everything in one step.
    services.setApplicationCursor(ui::Cursor::Busy);
    // Pushed through Qt on top of the two Busy requests; Default must clear this one as well.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    services.setApplicationCursor(ui::Cursor::Default);
    // Null means no override is left, not merely the topmost one removed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A window that counts the close requests it gets and accepts them.
class CountingWindow : public QWidget {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        // Accepting lets the close go ahead, so the window hides as from its own close box.
        event->accept();
    }
};

TEST(HostServices, ClosesTheMainWindowAsItsCloseBoxWould) {
    CountingWindow window;
    window.show();
    host::HostServices services;
    services.setMainWindow(window);

    services.closeMainWindow();

    // Exactly one close event: the request took the window's normal close path once.
    EXPECT_EQ(window.closeEvents, 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
