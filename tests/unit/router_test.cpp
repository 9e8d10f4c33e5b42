// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which control receives a pointer event, with which coordinates.
#include "graphics/error.h"
#include "ui/router.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

using graphics::Point;
using graphics::Rect;
using ui::Control;
using ui::Held;
using ui::PointerButton;

// Records every error text shown, in order, and answers each confirmation with false; cursor
// changes and window closing are ignored, so only the reports can be checked.
struct NullServices : ui::ApplicationServices {
    std::vector<std::string> errors;
    void showError(const std::string& text) override { errors.push_back(text); }
    void setApplicationCursor(ui::Cursor) override {}
    void closeMainWindow() override {}
    bool confirm(const std::string&) override { return false; }
};

// A 200 by 100 window: a panel A (0..99) holding a control B at (10, 10), and a
// control C without handlers at (100, 0).
class RouterTest : public ::testing::Test {
protected:
    // B's rectangle is given inside A, and A sits at the window's origin, so the client point (15,
    // 17) lands in B at local (5, 7). C covers x 100..149 and y 0..49, so (180, 90) falls on the
    // window itself.
    RouterTest() {
        panel = &window.add<ui::Panel>("A", Rect::ofSize(0, 0, 100, 100));
        inner = &panel->add<ui::Panel>("B", Rect::ofSize(10, 10, 20, 20));
        side = &window.add<ui::Panel>("C", Rect::ofSize(100, 0, 50, 50));
        // C is left out, so it has no handlers; the tests show such a control still takes the
        // events over it instead of passing them to the window.
        for (Control* c : {static_cast<Control*>(&window), panel, inner})
            listen(*c);
    }
    // Gives the control a press, a move and a release handler that each log the kind, the
    // control's name and the position as the control received it, and keep the whole event; the
    // handlers hold the control by reference, so it must outlive them.
    void listen(Control& c) {
        // what points at a string literal, so the stored handler may keep the pointer.
        const auto logAs = [this, &c](const char* what) {
            return [this, &c, what](const ui::PointerEvent& e) {
                log.push_back(std::string(what) + " " + c.name() + " " +
                              std::to_string(e.position.x) + "," + std::to_string(e.position.y));
                events.push_back(e);
            };
        };
        c.onPress = logAs("down");
        c.onMove = logAs("move");
        c.onRelease = logAs("up");
    }
    // Events in client coordinates, as the host sends them.
    void press(Point p, PointerButton b, Held h) {
        // Fields not named here keep the defaults of PointerEvent.
        router.press({.position = p, .button = b, .held = h});
    }
    void move(Point p, Held h) { router.move({.position = p, .held = h}); }
    void release(Point p, PointerButton b, Held h) {
        router.release({.position = p, .button = b, .held = h});
    }

    // Members are built in declaration order: the window, and the services before the application
    // that takes them, all exist before the router that takes the window and the application.
    ui::Window window{"F", "test", 200, 100};
    NullServices services;
    ui::Application app{services};
    ui::PointerRouter router{window, app};
    // Set in the constructor body, after the window exists, to the controls returned by add.
    Control* panel;
    Control* inner;
    Control* side;
    // One line per handler call, as "kind name x,y"; events keeps the matching whole event.
    std::vector<std::string> log;
    std::vector<ui::PointerEvent> events;
};

TEST_F(RouterTest, EventsGoToTheTopmostControlWithLocalCoordinates) {
    // (15, 17) is in B, which covers 10..29, giving local (5, 7); (5, 5) is in A outside B; (180,
    // 90) is in none of A, B or C, so the window gets it unchanged.
    move({15, 17}, {});
    move({5, 5}, {});
    move({180, 90}, {});
    move({120, 10}, {}); // C has no handler: swallowed, not passed on
    move({-1, 5}, {});   // outside the window: nobody
    move({250, 5}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"move B 5,7", "move A 5,5", "move F 180,90"}));
}

TEST_F(RouterTest, OnlyALeftPressCapturesUntilTheLeftRelease) {
    const Held left = Held::Left;
    // A left press on B makes B the capturing control until a release of the left button.
    press({15, 15}, PointerButton::Left, left);
    // Captured moves keep B's local coordinates even far outside it: (150, 80) minus B's origin
    // (10, 10) is (140, 70), and (-500, 900) gives (-510, 890), with no clipping.
    move({150, 80}, left);
    move({-500, 900}, left);
    // While B holds the capture, a right press and its release over the window still go to B, and
    // the right release leaves the capture in place because the left button is still held.
    press({180, 10}, PointerButton::Right, left | Held::Right);
    release({180, 10}, PointerButton::Right, left);
    EXPECT_EQ(router.captured(), inner);
    // Only the left release ends the capture, and that release still reaches B first, at (170,
    // 80).
    release({180, 90}, PointerButton::Left, {});
    EXPECT_EQ(router.captured(), nullptr);
    // With no capture left, the next move is routed by position again.
    move({180, 90}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"down B 5,5", "move B 140,70", "move B -510,890",
                                             "down B 170,0", "up B 170,0", "up B 170,80",
                                             "move F 180,90"}));
}

TEST_F(RouterTest, RightAndMiddlePressesCaptureNothing) {
    for (PointerButton b : {PointerButton::Right, PointerButton::Middle}) {
        log.clear();
        // Held::of gives the held flag for the button pressed, so each press is reported with its
        // own button down.
        const Held held = Held::of(b);
        press({15, 15}, b, held);
        // No capture: (50, 50) lies in A but not in B, and (300, 50) is outside the 200-wide
        // window, so nobody logs that move; the release goes to whatever is under it, here the
        // window.
        move({50, 50}, held);
        move({300, 50}, held);
        release({180, 50}, b, {});
        EXPECT_EQ(router.captured(), nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"down B 5,5", "move A 50,50", "up F 180,50"}));
    }
}

TEST_F(RouterTest, ACaptureWhoseReleaseWasLostEndsAtTheNextEvent) {
    press({15, 15}, PointerButton::Left, Held::Left);
    // The move says no button is held though the left press was never released; the capture is
    // dropped before routing, so the window gets the move rather than B.
    move({180, 90}, {}); // the left button is no longer held
    EXPECT_EQ(router.captured(), nullptr);
    EXPECT_EQ(log.back(), "move F 180,90");
}

// cursorControl answers for the point it is given: the capturing control while a capture lasts,
// otherwise the topmost control there, even C without handlers, and nullptr outside the window.
TEST_F(RouterTest, ThePointerShapeIsTheCapturingControlsElseTheOneUnderThePointers) {
    const Point onB{15, 15}, onC{120, 10}, outside{250, 5};
    EXPECT_EQ(router.cursorControl(onB), inner) << "before any event";
    move(onC, {});
    EXPECT_EQ(router.cursorControl(onC), side);
    EXPECT_EQ(router.cursorControl(onB), inner) << "away from the last event";
    press(onB, PointerButton::Left, Held::Left);
    move(onC, Held::Left);
    EXPECT_EQ(router.cursorControl(onC), inner) << "B holds the capture";
    // The release ends the capture, so the point alone decides again.
    release(onC, PointerButton::Left, {});
    EXPECT_EQ(router.cursorControl(onC), side) << "the capture has ended";
    move(outside, {});
    EXPECT_EQ(router.cursorControl(outside), nullptr);
}

TEST_F(RouterTest, AFailingHandlerIsReportedOnceAndRoutingGoesOn) {
    // Replaces B's logging move handler, so the first move reaches B and logs nothing, only
    // throws.
    inner->onMove = [](const ui::PointerEvent&) {
        throw graphics::Error(graphics::Message::cannotOpenFile, "/x/LastBMP.bmp");
    };
    // The failure is caught and reported through the services; the text is the message with the
    // file name and a full stop.
    move({15, 15}, {});
    // A later event reaches A normally, and errors stays at one entry.
    move({5, 5}, {});
    EXPECT_EQ(services.errors, std::vector<std::string>{"Cannot open file /x/LastBMP.bmp."});
    EXPECT_EQ(log.back(), "move A 5,5");
}

TEST_F(RouterTest, EverythingButThePositionReachesTheControlAsSent) {
    // Each field gets a distinctive value, so a field lost on the way to the control shows as a
    // mismatch.
    const ui::PointerEvent sent{.position = {15, 16},
                                .button = PointerButton::Right,
                                .held = Held::Right | Held::Ctrl,
                                .doubleClick = true,
                                .kind = ui::PointerKind::Pen,
                                .id = 3};
    router.press(sent);
    ASSERT_EQ(events.size(), 1u);
    const ui::PointerEvent& got = events.front();
    // Only the position changes: (15, 16) in client coordinates is (5, 6) in B.
    EXPECT_EQ(got.position, (Point{5, 6}));
    EXPECT_EQ(got.button, sent.button);
    EXPECT_EQ(got.held, sent.held);
    EXPECT_TRUE(got.doubleClick);
    EXPECT_EQ(got.kind, ui::PointerKind::Pen);
    EXPECT_EQ(got.id, 3);
}

// Fingers: a 300 by 100 window with a drawing area P (press, move, release)
// at (0, 0), a strip S that only follows moves at (100, 0), and a control C
// without handlers at (200, 0). The window follows moves.
class FingerRouterTest : public ::testing::Test {
protected:
    // P gets all three handlers, the window and S only a move handler, and C none; a finger down
    // over a control without a press handler is routed as a move.
    FingerRouterTest() {
        watch(window, false);
        watch(area, true);
        watch(strip, false);
    }
    // presses decides whether the control also gets press and release handlers.
    void watch(Control& c, bool presses) {
        const auto note = [this, &c](const char* what) {
            return [this, &c, what](const ui::PointerEvent& e) {
                std::string line = std::string(what) + " " + c.name() + " " +
                                   std::to_string(e.position.x) + "," +
                                   std::to_string(e.position.y) + " #" + std::to_string(e.id);
                // " L" marks events carrying the left button, which the router adds only for a
                // captured finger; " cancelled" marks a touch the router ended itself.
                if (e.held.has(Held::Left))
                    line += " L";
                if (e.cancelled)
                    line += " cancelled";
                log.push_back(line);
                events.push_back(e);
            };
        };
        c.onMove = note("move");
        if (presses) {
            c.onPress = note("down");
            c.onRelease = note("up");
        }
    }
    // Only position, keys and id are set; the tests show that every finger event delivered is a
    // touch with the left button as its button.
    static ui::PointerEvent finger(int id, Point p, Held keys = {}) {
        ui::PointerEvent e;
        e.position = p;
        e.held = keys;
        e.id = id;
        return e;
    }
    void down(int id, Point p) { router.touchDown(finger(id, p)); }
    void move(int id, Point p) { router.touchMove(finger(id, p)); }
    void up(int id, Point p) { router.touchUp(finger(id, p)); }

    ui::Window window{"F", "test", 300, 100};
    // P, S and C are placed in window coordinates; C has no handlers and takes the events over it.
    Control& area = window.add<ui::Panel>("P", Rect::ofSize(0, 0, 100, 100));
    Control& strip = window.add<ui::Panel>("S", Rect::ofSize(100, 0, 100, 50));
    Control& swallower = window.add<ui::Panel>("C", Rect::ofSize(200, 0, 100, 50));
    NullServices services;
    ui::Application app{services};
    ui::PointerRouter router{window, app};
    std::vector<std::string> log;
    std::vector<ui::PointerEvent> events;
};

// A finger down over P, which has a press handler, is delivered as a left press and makes P this
// finger's own capture until it lifts.
TEST_F(FingerRouterTest, AFingerDownOnAPressableControlIsALeftButtonCapturedThere) {
    down(7, {10, 20});
    move(7, {150, 20});  // over S: still P's
    move(7, {-50, 300}); // outside the window: still P's
    move(7, {40, 50});
    // The lift carries no left button, so it logs no " L", and it frees the finger entirely: the
    // move after it reaches nobody.
    up(7, {40, 51});
    move(7, {150, 20}); // lifted: the finger is gone
    EXPECT_EQ(log, (std::vector<std::string>{"down P 10,20 #7 L", "move P 150,20 #7 L",
                                             "move P -50,300 #7 L", "move P 40,50 #7 L",
                                             "up P 40,51 #7"}));
    // Every delivered event, moves included, is a touch with the left button, though finger() set
    // neither.
    for (const ui::PointerEvent& e : events) {
        EXPECT_EQ(e.kind, ui::PointerKind::Touch);
        EXPECT_EQ(e.button, PointerButton::Left);
    }
    // capturedBy answers per finger id; captured() answers for the mouse only.
    EXPECT_EQ(router.capturedBy(7), nullptr);
    EXPECT_EQ(router.captured(), nullptr) << "the mouse's capture is another";
}

TEST_F(FingerRouterTest, AFingerDownElsewhereHoversWithNoButtonHeld) {
    down(2, {150, 10}); // S has no press handler: a move at once
    // The finger was never captured, so each move is routed by position alone.
    move(2, {150, 40});
    move(2, {50, 40});  // over P: a hovering move, P does not capture it
    move(2, {250, 10}); // C swallows
    move(2, {400, 10}); // outside the window: nobody
    // (250, 80) is below C, which ends at y 49, so the window gets it.
    move(2, {250, 80}); // the window itself
    up(2, {250, 80});   // a hovering finger's lift reaches nobody
    EXPECT_EQ(log, (std::vector<std::string>{"move S 50,10 #2", "move S 50,40 #2",
                                             "move P 50,40 #2", "move F 250,80 #2"}));
    EXPECT_EQ(router.capturedBy(2), nullptr);
}

TEST_F(FingerRouterTest, FingersCaptureApartFromEachOtherAndFromTheMouse) {
    // The mouse, with id 0, and finger 1 both capture P while finger 2 hovers; each keeps its own
    // routing, so a finger's lift and the mouse's release each end only their own capture.
    router.press({.position = {20, 20}, .button = PointerButton::Left, .held = Held::Left});
    down(1, {30, 30});
    // (150, 30) is over S, which has no press handler, so finger 2 only hovers, at local (50, 30).
    down(2, {150, 30});
    move(1, {160, 30});
    router.move({.position = {250, 90}, .held = Held::Left});
    // A hovering finger over P starts no capture and carries no left button, even while P holds
    // two other captures.
    move(2, {60, 60});
    up(1, {70, 70});
    EXPECT_EQ(router.captured(), &area) << "a finger's lift leaves the mouse's capture";
    router.release({.position = {250, 90}, .button = PointerButton::Left, .held = {}});
    // After the mouse's release a new finger captures P and is followed off P to (150, 20).
    down(3, {40, 40});
    EXPECT_EQ(router.capturedBy(3), &area);
    move(3, {150, 20});
    EXPECT_EQ(log, (std::vector<std::string>{
                       "down P 20,20 #0 L",  // the mouse
                       "down P 30,30 #1 L",  //
                       "move S 50,30 #2",    // hovering finger
                       "move P 160,30 #1 L", // captured finger over S
                       "move P 250,90 #0 L", // the mouse, still captured
                       "move P 60,60 #2",    // hovering finger over P
                       "up P 70,70 #1",      //
                       "up P 250,90 #0",     //
                       "down P 40,40 #3 L",  //
                       "move P 150,20 #3 L", // the mouse's release left it
                   }));
}

TEST_F(FingerRouterTest, CancellingReleasesEveryCapturedFingerMarkedCancelled) {
    down(1, {30, 30});
    move(1, {35, 40});
    // Finger 2 hovers over S, so only fingers 1 and 3 are captured when the touches are cancelled.
    down(2, {150, 10});
    down(3, {80, 10});
    // Each captured finger gets a release at its last delivered position, (35, 40) for finger 1
    // and (80, 10) for finger 3, marked cancelled and without the left button; hovering finger 2
    // gets nothing.
    router.cancelTouches();
    move(1, {50, 50}); // after the cancel the fingers are gone
    up(3, {80, 10});
    EXPECT_EQ(log, (std::vector<std::string>{
                       "down P 30,30 #1 L", "move P 35,40 #1 L", "move S 50,10 #2",
                       "down P 80,10 #3 L", "up P 35,40 #1 cancelled", "up P 80,10 #3 cancelled"}));
}

TEST_F(FingerRouterTest, UnknownFingersAreIgnoredAndADownAgainEndsTheFirstTouch) {
    // Finger 9 never went down, so its move and lift are dropped, even over P.
    move(9, {30, 30});
    up(9, {30, 30});
    EXPECT_TRUE(log.empty());
    down(4, {30, 30});
    down(4, {150, 10}); // its lift was lost: the first touch ends, cancelled
    // The second down landed on S, which has no press handler, so finger 4 now hovers there.
    move(4, {160, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"down P 30,30 #4 L", "up P 30,30 #4 cancelled",
                                             "move S 50,10 #4", "move S 60,10 #4"}));
}

TEST_F(FingerRouterTest, FingersCarryTheKeysButNoMouseButtons) {
    // Shift passes through, the right and middle buttons are dropped, and the left button is added
    // because P captures the finger.
    router.touchDown(finger(1, {10, 10}, Held::Shift | Held::Right | Held::Middle));
    // Over S the finger hovers, so even the left button it claims is removed and only Ctrl is
    // left.
    router.touchDown(finger(2, {150, 10}, Held::Ctrl | Held::Left));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].held, Held::Shift | Held::Left);
    EXPECT_EQ(events[1].held, Held(Held::Ctrl)) << "a hovering finger holds no button";
}

// Each failure is shown with its message's text, built as it is reported.
TEST(ReportTextTest, EachFailureIsShownWithItsText) {
    using graphics::Error;
    using graphics::Message;
    // Each case throws from inside Application::handle and names the one text expected to be
    // shown.
    struct Case {
        std::function<void()> fail;
        const char* shown;
    };
    const Case cases[] = {
        {[] { throw Error(Message::cannotOpenFile, "/a/b.bmp", ENOENT); },
         "Cannot open file /a/b.bmp."},
        {[] { throw Error(Message::cannotCreateFile, "/a/b.bmp", EROFS); },
         "Cannot create file /a/b.bmp."},
        {[] { throw Error(Message::streamReadError, "/a/b.bmp", EIO); }, "Stream read error."},
        {[] { throw Error(Message::streamWriteError, "/a/b.bmp", ENOSPC); }, "Stream write error."},
        {[] { throw Error(Message::bitmapNotValid, "/a/b.bmp"); }, "Bitmap image is not valid."},
        {[] { throw Error(Message::outOfResources); }, "Out of system resources."},
        {[] { throw std::bad_alloc(); }, "Out of system resources."},
        {[] { throw std::runtime_error("Some other failure"); }, "Some other failure."},
    };
    // A new application per case, so each errors list holds only that case's report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        NullServices services;
        ui::Application app(services);
        // handle returns false when the callable throws; the errno values passed with an error do
        // not show in the text.
        EXPECT_FALSE(app.handle(c.fail));
        EXPECT_EQ(services.errors, std::vector<std::string>{c.shown});
    }
}

// 'r' and 'p' sort after '.', so a stop is added; a text already ending in '.' keeps its one stop;
// '-' sorts before '.', so "break-" is left as it is; an empty text stays empty.
TEST(ReportTextTest, AFullStopIsAddedAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(graphics::reportText("Stream read error"), "Stream read error.");
    EXPECT_EQ(graphics::reportText("Cannot open file /a/b.bmp"), "Cannot open file /a/b.bmp.");
    EXPECT_EQ(graphics::reportText("Done."), "Done.");
    EXPECT_EQ(graphics::reportText("Line\nbreak-"), "Line\nbreak-");
    EXPECT_EQ(graphics::reportText(""), "");
}

} // namespace
