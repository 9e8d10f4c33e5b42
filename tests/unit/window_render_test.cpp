// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's control tree: where nested controls lie in the client area,
// the repaints they ask the window for, and which controls paint a
// rectangle again.
#include "ui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using graphics::Bitmap;
using graphics::Colour;
using graphics::Rect;

// A control of one colour that counts its paintings.
class Counted : public ui::Control {
public:
    Counted(std::string name, Rect bounds, Colour colour)
        : Control(std::move(name), bounds), colour_(colour) {}
    void paint(Bitmap& target, const Rect& clip) const override {
        ++paints;
        ui::fillRect(target, clientRect().intersected(clip), colour_);
    }
    mutable int paints = 0;

private:
    Colour colour_;
};

TEST(WindowTest, NestedControlsAskTheWindowToRepaintTheirPlaceInTheClientArea) {
    ui::Window window("W", "test", 300, 200);
    auto& panel = window.add<ui::Panel>("P", Rect::ofSize(40, 30, 200, 100));
    auto& inner = panel.add<ui::Panel>("Q", Rect::ofSize(10, 20, 50, 40));
    auto& innermost = inner.add<Counted>("R", Rect::ofSize(5, 5, 10, 10), Colour(1, 2, 3));
    EXPECT_EQ(inner.clientRect(), Rect::ofSize(50, 50, 50, 40));
    EXPECT_EQ(innermost.clientRect(), Rect::ofSize(55, 55, 10, 10));

    std::vector<Rect> asked;
    window.setRepaintListener([&](const Rect& r) { asked.push_back(r); });
    innermost.invalidate(Rect{2, 3, 4, 5});
    innermost.invalidate(Rect{-5, -5, 8, 20});  // cut to the control
    innermost.invalidate(Rect{20, 20, 30, 30}); // beside it: nothing
    inner.invalidate();
    EXPECT_EQ(asked, (std::vector<Rect>{{57, 58, 59, 60}, {55, 55, 63, 65}, {50, 50, 100, 90}}));
}

// A 200 x 150 window: a control beneath everything, a picture control at
// (20, 20) of 100 x 80 showing a 50 x 40 picture, and above it a control at
// (110, 90).
struct Scene {
    explicit Scene(ui::Image::Options options)
        : image(window.add<ui::Image>("Picture", Rect::ofSize(20, 20, 100, 80), ui::Cursor::Arrow,
                                      options)) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(
                    x, y, {static_cast<std::uint8_t>(5 * x), static_cast<std::uint8_t>(6 * y), 90});
        image.show(&picture);
        window.add<Counted>("Above", Rect::ofSize(110, 90, 30, 30), Colour(0, 0, 255));
    }

    Bitmap picture{50, 40, 32};
    ui::Window window{"W", "test", 200, 150};
    Counted& beneath = window.add<Counted>("Beneath", Rect{0, 0, 200, 150}, Colour(255, 0, 0));
    ui::Image& image;
};

// Repainting a rectangle gives the pixels that painting the whole window
// gives, and leaves out what the picture hides there.
TEST(WindowTest, AnOpaquePictureIsPaintedAloneWhereItHidesTheRepaint) {
    struct Case {
        const char* name;
        ui::Image::Options options;
        bool pressed;
        Rect clip;
        bool beneathPainted;
    };
    const Case cases[] = {
        {"inside a stretched picture", {.stretch = true}, false, {30, 30, 60, 60}, false},
        {"the picture's whole width", {.stretch = true}, false, {20, 20, 120, 90}, false},
        {"reaching past the picture", {.stretch = true}, false, {10, 30, 60, 60}, true},
        {"a see-through picture",
         {.stretch = true, .transparent = true},
         false,
         {30, 30, 60, 60},
         true},
        {"on a smaller picture at its size", {}, false, {30, 30, 60, 50}, false},
        {"beside a smaller picture at its size", {}, false, {80, 30, 100, 50}, true},
        {"inside a pressed picture", {.stretch = true}, true, {30, 30, 60, 60}, false},
        {"on the edge a pressed picture leaves", {.stretch = true}, true, {21, 21, 40, 40}, true},
        {"under a control above the picture", {.stretch = true}, false, {100, 80, 118, 98}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.options);
        scene.image.setPressed(c.pressed);
        Bitmap whole(200, 150, 32);
        ui::renderWindow(scene.window, whole, {0, 0, 200, 150});
        Bitmap repainted = whole;
        ui::fillRect(repainted, c.clip, Colour(255, 0, 255));
        scene.beneath.paints = 0;
        ui::renderWindow(scene.window, repainted, c.clip);
        EXPECT_TRUE(graphics::samePixels(repainted, whole));
        EXPECT_EQ(scene.beneath.paints > 0, c.beneathPainted);
    }
}

// A change to a stretched picture repaints exactly the screen pixels that show
// the changed pixels: those that change, whether the picture is shown larger,
// smaller, at its size or both at once.
TEST(WindowTest, AChangedPictureRepaintsExactlyTheScreenPixelsThatShowIt) {
    struct Case {
        int width, height;
        Rect changed;
    };
    const Case cases[] = {
        {50, 40, {10, 10, 11, 11}},       {50, 40, {0, 0, 50, 40}},
        {50, 40, {49, 39, 50, 40}},       {100, 80, {33, 17, 34, 30}},
        {400, 320, {0, 0, 1, 1}},         {400, 320, {201, 99, 206, 100}},
        {400, 320, {397, 317, 400, 320}}, {300, 40, {150, 7, 151, 8}},
        {30, 333, {29, 100, 30, 101}},    {4000, 3000, {1234, 2345, 1240, 2349}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ui::Window window{"W", "test", 140, 120};
        auto& image = window.add<ui::Image>("Picture", Rect::ofSize(20, 20, 100, 80),
                                            ui::Cursor::Arrow, ui::Image::Options{.stretch = true});
        Bitmap picture = Bitmap::filled(c.width, c.height, {255, 255, 255});
        image.show(&picture);
        Bitmap before(140, 120, 32);
        ui::renderWindow(window, before, {0, 0, 140, 120});
        std::vector<Rect> asked;
        window.setRepaintListener([&](const Rect& r) { asked.push_back(r); });
        for (int y = c.changed.top; y < c.changed.bottom; ++y)
            picture.fillSpan(y, c.changed.left, c.changed.right, picture.encode({0, 0, 0}));
        image.pictureChanged(c.changed);
        Bitmap after(140, 120, 32);
        ui::renderWindow(window, after, {0, 0, 140, 120});
        Rect differs;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 140; ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    differs = differs.united({x, y, x + 1, y + 1});
        EXPECT_EQ(asked, std::vector<Rect>{differs});
    }
}

} // namespace
