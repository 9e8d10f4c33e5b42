// Which control receives a pointer event, with which coordinates.
#include "toolkit/error.h"
#include "toolkit/router.h"

#include <gtest/gtest.h>

namespace {

using toolkit::Control;
using toolkit::MouseButton;
using toolkit::Point;
using toolkit::Rect;
using toolkit::ShiftState;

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
        c.onMouseDown = [this](Control& s, MouseButton, ShiftState, int x, int y) {
            log.push_back("down " + s.name() + " " + std::to_string(x) + "," + std::to_string(y));
        };
        c.onMouseMove = [this](Control& s, ShiftState, int x, int y) {
            log.push_back("move " + s.name() + " " + std::to_string(x) + "," + std::to_string(y));
        };
        c.onMouseUp = [this](Control& s, MouseButton, ShiftState, int x, int y) {
            log.push_back("up " + s.name() + " " + std::to_string(x) + "," + std::to_string(y));
        };
    }

    toolkit::Form form{"F", "test", 200, 100};
    NullServices services;
    toolkit::Application app{services};
    toolkit::PointerRouter router{form, app};
    Control* panel;
    Control* inner;
    std::vector<std::string> log;
};

TEST_F(RouterTest, EventsGoToTheTopmostControlWithLocalCoordinates) {
    router.move({15, 17}, {});
    router.move({5, 5}, {});
    router.move({180, 90}, {});
    router.move({120, 10}, {}); // C has no handler: swallowed, not passed on
    router.move({-1, 5}, {});   // outside the window: nobody
    router.move({250, 5}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"move B 5,7", "move A 5,5", "move F 180,90"}));
}

TEST_F(RouterTest, OnlyALeftPressCapturesUntilTheLeftRelease) {
    const ShiftState left = ShiftState::Left;
    router.press({15, 15}, MouseButton::Left, left);
    router.move({150, 80}, left);
    router.move({-500, 900}, left);
    router.press({180, 10}, MouseButton::Right, left | ShiftState::Right);
    router.release({180, 10}, MouseButton::Right, left);
    EXPECT_EQ(router.captured(), inner);
    router.release({180, 90}, MouseButton::Left, {});
    EXPECT_EQ(router.captured(), nullptr);
    router.move({180, 90}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"down B 5,5", "move B 140,70", "move B -510,890",
                                             "down B 170,0", "up B 170,0", "up B 170,80",
                                             "move F 180,90"}));
}

TEST_F(RouterTest, RightAndMiddlePressesCaptureNothing) {
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
        log.clear();
        const ShiftState held = ShiftState::of(b);
        router.press({15, 15}, b, held);
        router.move({50, 50}, held);
        router.move({300, 50}, held);
        router.release({180, 50}, b, {});
        EXPECT_EQ(router.captured(), nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"down B 5,5", "move A 50,50", "up F 180,50"}));
    }
}

TEST_F(RouterTest, ACaptureWhoseReleaseWasLostEndsAtTheNextEvent) {
    router.press({15, 15}, MouseButton::Left, ShiftState::Left);
    router.move({180, 90}, {}); // the left button is no longer held
    EXPECT_EQ(router.captured(), nullptr);
    EXPECT_EQ(log.back(), "move F 180,90");
}

TEST_F(RouterTest, AFailingHandlerIsReportedOnceAndRoutingGoesOn) {
    inner->onMouseMove = [](Control&, ShiftState, int, int) {
        throw toolkit::Error("Cannot open file /x/LastBMP.bmp");
    };
    router.move({15, 15}, {});
    router.move({5, 5}, {});
    EXPECT_EQ(services.errors, std::vector<std::string>{"Cannot open file /x/LastBMP.bmp."});
    EXPECT_EQ(log.back(), "move A 5,5");
}

TEST(ReportTextTest, AFullStopIsAddedAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(toolkit::reportText("Stream read error"), "Stream read error.");
    EXPECT_EQ(toolkit::reportText("Cannot open file /a/b.bmp"), "Cannot open file /a/b.bmp.");
    EXPECT_EQ(toolkit::reportText("Done."), "Done.");
    EXPECT_EQ(toolkit::reportText("Line\nbreak-"), "Line\nbreak-");
    EXPECT_EQ(toolkit::reportText(""), "");
}

} // namespace
