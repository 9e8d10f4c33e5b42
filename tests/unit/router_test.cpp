// Which control receives a pointer event, with which coordinates.
#include "toolkit/error.h"
#include "toolkit/router.h"

#include <gtest/gtest.h>

namespace {

using toolkit::Control;
using toolkit::Held;
using toolkit::Point;
using toolkit::PointerButton;
using toolkit::Rect;

struct NullServices : toolkit::ApplicationServices {
    std::vector<std::string> errors;
    void showError(const std::string& text) override { errors.push_back(text); }
    void setApplicationCursor(toolkit::Cursor) override {}
    void closeMainWindow() override {}
};

// A 200 by 100 window: a panel A (0..99) holding a control B at (10, 10), and a
// control C without handlers at (100, 0).
class RouterTest : public ::testing::Test {
protected:
    RouterTest() {
        panel = &form.add<toolkit::Panel>("A", Rect::ofSize(0, 0, 100, 100));
        inner = &panel->add<toolkit::Panel>("B", Rect::ofSize(10, 10, 20, 20));
        form.add<toolkit::Panel>("C", Rect::ofSize(100, 0, 50, 50));
        for (Control* c : {static_cast<Control*>(&form), panel, inner})
            listen(*c);
    }
    void listen(Control& c) {
        const auto logAs = [this, &c](const char* what) {
            return [this, &c, what](const toolkit::PointerEvent& e) {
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
        router.press({.position = p, .button = b, .held = h});
    }
    void move(Point p, Held h) { router.move({.position = p, .held = h}); }
    void release(Point p, PointerButton b, Held h) {
        router.release({.position = p, .button = b, .held = h});
    }

    toolkit::Window form{"F", "test", 200, 100};
    NullServices services;
    toolkit::Application app{services};
    toolkit::PointerRouter router{form, app};
    Control* panel;
    Control* inner;
    std::vector<std::string> log;
    std::vector<toolkit::PointerEvent> events;
};

TEST_F(RouterTest, EventsGoToTheTopmostControlWithLocalCoordinates) {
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
    press({15, 15}, PointerButton::Left, left);
    move({150, 80}, left);
    move({-500, 900}, left);
    press({180, 10}, PointerButton::Right, left | Held::Right);
    release({180, 10}, PointerButton::Right, left);
    EXPECT_EQ(router.captured(), inner);
    release({180, 90}, PointerButton::Left, {});
    EXPECT_EQ(router.captured(), nullptr);
    move({180, 90}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"down B 5,5", "move B 140,70", "move B -510,890",
                                             "down B 170,0", "up B 170,0", "up B 170,80",
                                             "move F 180,90"}));
}

TEST_F(RouterTest, RightAndMiddlePressesCaptureNothing) {
    for (PointerButton b : {PointerButton::Right, PointerButton::Middle}) {
        log.clear();
        const Held held = Held::of(b);
        press({15, 15}, b, held);
        move({50, 50}, held);
        move({300, 50}, held);
        release({180, 50}, b, {});
        EXPECT_EQ(router.captured(), nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"down B 5,5", "move A 50,50", "up F 180,50"}));
    }
}

TEST_F(RouterTest, ACaptureWhoseReleaseWasLostEndsAtTheNextEvent) {
    press({15, 15}, PointerButton::Left, Held::Left);
    move({180, 90}, {}); // the left button is no longer held
    EXPECT_EQ(router.captured(), nullptr);
    EXPECT_EQ(log.back(), "move F 180,90");
}

TEST_F(RouterTest, AFailingHandlerIsReportedOnceAndRoutingGoesOn) {
    inner->onMove = [](const toolkit::PointerEvent&) {
        throw toolkit::Error("Cannot open file /x/LastBMP.bmp");
    };
    move({15, 15}, {});
    move({5, 5}, {});
    EXPECT_EQ(services.errors, std::vector<std::string>{"Cannot open file /x/LastBMP.bmp."});
    EXPECT_EQ(log.back(), "move A 5,5");
}

TEST_F(RouterTest, EverythingButThePositionReachesTheControlAsSent) {
    const toolkit::PointerEvent sent{.position = {15, 16},
                                     .button = PointerButton::Right,
                                     .held = Held::Right | Held::Ctrl,
                                     .doubleClick = true,
                                     .kind = toolkit::PointerKind::Pen,
                                     .id = 3};
    router.press(sent);
    ASSERT_EQ(events.size(), 1u);
    const toolkit::PointerEvent& got = events.front();
    EXPECT_EQ(got.position, (Point{5, 6}));
    EXPECT_EQ(got.button, sent.button);
    EXPECT_EQ(got.held, sent.held);
    EXPECT_TRUE(got.doubleClick);
    EXPECT_EQ(got.kind, toolkit::PointerKind::Pen);
    EXPECT_EQ(got.id, 3);
}

TEST(ReportTextTest, AFullStopIsAddedAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(toolkit::reportText("Stream read error"), "Stream read error.");
    EXPECT_EQ(toolkit::reportText("Cannot open file /a/b.bmp"), "Cannot open file /a/b.bmp.");
    EXPECT_EQ(toolkit::reportText("Done."), "Done.");
    EXPECT_EQ(toolkit::reportText("Line\nbreak-"), "Line\nbreak-");
    EXPECT_EQ(toolkit::reportText(""), "");
}

} // namespace
