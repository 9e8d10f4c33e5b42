// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"
#include "graphics/colour.h"
#include "graphics/geometry.h"
#include "graphics/picture_scaling.h"
#include "ui/pointer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Control;

// Handles a pointer event whose position is relative to the receiving control.
using PointerHandler = std::function<void(const PointerEvent&)>;

// A windowless control: a rectangle inside its parent that paints itself into
// the window's backing picture and may handle pointer events.
class Control {
public:
    Control(std::string name, graphics::Rect bounds, Cursor cursor = Cursor::Arrow)
        : name_(std::move(name)), bounds_(bounds), clientRect_(bounds), cursor_(cursor) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    // Position and size inside the parent's client area.
    const graphics::Rect& bounds() const { return bounds_; }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    Cursor cursor() const { return cursor_; }
    Control* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
    // A hidden control is neither painted nor found under the pointer: what
    // lies beneath it shows and takes its events.
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);

    template <class T, class... Args> T& add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *child;
        adopt(std::move(child));
        return ref;
    }

    // The control's rectangle in the coordinates of the window's client area.
    const graphics::Rect& clientRect() const { return clientRect_; }

    // Asks the window for a repaint of part of the control (local coordinates).
    void invalidate(const graphics::Rect& local);
    void invalidate() { invalidate({0, 0, width(), height()}); }

    // Paints the part `clip` (client coordinates) of the control into the
    // window's backing picture.
    virtual void paint(graphics::Bitmap& target, const graphics::Rect& clip) const;
    // Whether painting the part `clip` (client coordinates, inside the
    // control) is known to cover every pixel of it, hiding what lies beneath:
    // then nothing beneath needs painting there.
    virtual bool hides(const graphics::Rect& clip) const;

    PointerHandler onPress;
    PointerHandler onMove;
    PointerHandler onRelease;

protected:
    // Told of every rectangle (client coordinates) of its tree that needs
    // repainting, when the control is the root of a tree.
    virtual void invalidateClient(const graphics::Rect& client);
    // Sets a member that the control's look depends on, and repaints the
    // control when the value really changes.
    template <class T> void changeLook(T& member, const T& value) {
        if (member == value)
            return;
        member = value;
        invalidate();
    }

private:
    void adopt(std::unique_ptr<Control> child);

    std::string name_;
    graphics::Rect bounds_;
    // Controls keep their place: where they are in the client area, and the
    // root that repaints them, are known once they are added.
    graphics::Rect clientRect_;
    Cursor cursor_;
    Control* parent_ = nullptr;
    Control* root_ = this;
    bool hidden_ = false;
    std::vector<std::unique_ptr<Control>> children_;
};

// Fills part of a backing picture with one colour (clip in its coordinates).
void fillRect(graphics::Bitmap& target, const graphics::Rect& area, graphics::Colour colour);
// The dark shade of the desktop's button face, for edges in shadow.
graphics::Colour buttonShadow();

// A flat panel in the button-face colour.
class Panel : public Control {
public:
    using Control::Control;
    void paint(graphics::Bitmap& target, const graphics::Rect& clip) const override;
};

// A one-pixel raised line.
class Bevel : public Control {
public:
    using Control::Control;
    void paint(graphics::Bitmap& target, const graphics::Rect& clip) const override;
};

// A rectangle filled with its brush colour, outlined along the inside of its
// edges with its pen colour.
class Shape : public Control {
public:
    Shape(std::string name, graphics::Rect bounds, graphics::Colour brushColour,
          graphics::Colour penColour, int penWidth)
        : Control(std::move(name), bounds), brushColour_(brushColour), penColour_(penColour),
          penWidth_(penWidth) {}

    graphics::Colour brushColour() const { return brushColour_; }
    graphics::Colour penColour() const { return penColour_; }
    // Repaints only when the colour really changes.
    void setPenColour(graphics::Colour c);
    void paint(graphics::Bitmap& target, const graphics::Rect& clip) const override;

private:
    graphics::Colour brushColour_;
    graphics::Colour penColour_;
    int penWidth_;
};

// A picture control: shows a picture that belongs to someone else, who keeps it
// alive while it is shown and tells the control of every change to it.
class Image : public Control {
public:
    struct Options {
        bool stretch = false;
        bool transparent = false;
    };
    Image(std::string name, graphics::Rect bounds, Cursor cursor, Options options)
        : Control(std::move(name), bounds, cursor), options_(options) {}

    // The picture shown, or nullptr when the control shows none.
    const graphics::Bitmap* picture() const { return picture_; }
    // Shows another picture (or none), and repaints.
    void show(const graphics::Bitmap* picture);
    // The shown picture's pixels in `area` (picture coordinates) have changed.
    void pictureChanged(const graphics::Rect& area) { invalidate(toLocal(area)); }
    // The look of a button held down: the picture shifted by pressedOffset
    // pixels down and right, with dark top and left inner edges.
    static constexpr int pressedOffset = 2;
    void setPressed(bool pressed);
    bool pressed() const { return pressed_; }

    void paint(graphics::Bitmap& target, const graphics::Rect& clip) const override;
    // Where the picture covers the control, unless it has see-through pixels.
    bool hides(const graphics::Rect& clip) const override;

private:
    graphics::Rect toLocal(const graphics::Rect& pictureRect) const;
    // Which part of the picture shows where (client coordinates).
    graphics::PicturePlacement placement() const;

    Options options_;
    const graphics::Bitmap* picture_ = nullptr;
    bool pressed_ = false;
};

} // namespace ui
