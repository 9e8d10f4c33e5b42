// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/control.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ui {

void Control::adopt(std::unique_ptr<Control> child) {
    child->parent_ = this;
    child->root_ = root_;
    // The root's own rectangle is the client area itself.
    if (parent_)
        child->clientRect_ = child->bounds_.translated(clientRect_.left, clientRect_.top);
    children_.push_back(std::move(child));
}

void Control::invalidate(const graphics::Rect& local) {
    const graphics::Rect visible = local.intersected({0, 0, width(), height()});
    if (visible.empty())
        return;
    root_->invalidateClient(visible.translated(clientRect_.left, clientRect_.top));
}

void Control::setHidden(bool hidden) {
    changeLook(hidden_, hidden);
}

void Control::invalidateClient(const graphics::Rect&) {}

void Control::paint(graphics::Bitmap&, const graphics::Rect&) const {}

bool Control::hides(const graphics::Rect&) const {
    return false;
}

void fillRect(graphics::Bitmap& target, const graphics::Rect& area, graphics::Colour colour) {
    const graphics::Rect r = area.intersected({0, 0, target.width(), target.height()});
    const std::uint32_t raw = target.encode(colour.resolve());
    for (int y = r.top; y < r.bottom; ++y)
        target.fillSpan(y, r.left, r.right, raw);
}

graphics::Colour buttonShadow() {
    const graphics::Rgb face = graphics::buttonFace();
    return graphics::Colour(static_cast<std::uint8_t>(face.r / 2),
                            static_cast<std::uint8_t>(face.g / 2),
                            static_cast<std::uint8_t>(face.b / 2));
}

void Panel::paint(graphics::Bitmap& target, const graphics::Rect& clip) const {
    fillRect(target, clientRect().intersected(clip), graphics::colours::buttonFace);
}

void Bevel::paint(graphics::Bitmap& target, const graphics::Rect& clip) const {
    // A raised line seen edge-on: the desktop's light shade of the button face.
    const graphics::Rgb face = graphics::buttonFace();
    const auto lighten = [](std::uint8_t c) {
        return static_cast<std::uint8_t>(c + (255 - c) / 2);
    };
    fillRect(target, clientRect().intersected(clip),
             graphics::Colour(lighten(face.r), lighten(face.g), lighten(face.b)));
    // The lower-right half of a raised box is in shadow; on a 1-pixel line the
    // shadow shows as the last pixel.
    const graphics::Rect r = clientRect();
    const graphics::Rect shadow = r.width() == 1
                                      ? graphics::Rect{r.left, r.bottom - 1, r.right, r.bottom}
                                      : graphics::Rect{r.right - 1, r.top, r.right, r.bottom};
    fillRect(target, shadow.intersected(clip), buttonShadow());
}

void Shape::setPenColour(graphics::Colour c) {
    changeLook(penColour_, c);
}

void Shape::paint(graphics::Bitmap& target, const graphics::Rect& clip) const {
    const graphics::Rect r = clientRect();
    fillRect(target, r.intersected(clip), penColour_);
    const graphics::Rect inner{r.left + penWidth_, r.top + penWidth_, r.right - penWidth_,
                               r.bottom - penWidth_};
    fillRect(target, inner.intersected(clip), brushColour_);
}

void Image::show(const graphics::Bitmap* picture) {
    picture_ = picture;
    invalidate();
}

graphics::Rect Image::toLocal(const graphics::Rect& r) const {
    if (!options_.stretch || !picture_)
        return r;
    // Exactly the control pixels that show a picture pixel of r, so a stroke
    // repaints nothing else. Along an axis where the picture is shown larger
    // (or at its size) pixel t shows picture pixel t * picture / shown rounded
    // down; where it is shown smaller, pixel t averages the picture pixels in
    // [t, t + 1) * picture / shown.
    const auto span = [](int from, int to, std::int64_t shown, std::int64_t picture) {
        const auto up = [&](std::int64_t v) {
            return static_cast<int>((v * shown + picture - 1) / picture);
        };
        const int first = shown >= picture ? up(from) : static_cast<int>(from * shown / picture);
        return std::pair{first, up(to)};
    };
    const auto [left, right] = span(r.left, r.right, width(), picture_->width());
    const auto [top, bottom] = span(r.top, r.bottom, height(), picture_->height());
    return {left, top, right, bottom};
}

void Image::setPressed(bool pressed) {
    changeLook(pressed_, pressed);
}

graphics::PicturePlacement Image::placement() const {
    const graphics::Bitmap& source = *picture_;
    const graphics::Rect& client = clientRect();
    const int shownWidth = options_.stretch ? width() : std::min(width(), source.width());
    const int shownHeight = options_.stretch ? height() : std::min(height(), source.height());
    const graphics::Rect shown = options_.stretch
                                     ? graphics::Rect{0, 0, source.width(), source.height()}
                                     : graphics::Rect{0, 0, shownWidth, shownHeight};
    // Pressed, the picture sinks: it moves down and right inside the control.
    const int sink = pressed_ ? pressedOffset : 0;
    return {shown,
            graphics::Rect::ofSize(client.left + sink, client.top + sink, shownWidth, shownHeight),
            options_.transparent};
}

bool Image::hides(const graphics::Rect& clip) const {
    if (!picture_ || picture_->isNull() || options_.transparent)
        return false;
    const graphics::Rect covered = placement().destination.intersected(clientRect());
    return clip.intersected(covered) == clip;
}

void Image::paint(graphics::Bitmap& target, const graphics::Rect& clip) const {
    if (!picture_)
        return;
    const graphics::Rect& client = clientRect();
    drawPicture(target, clip.intersected(client), *picture_, placement());
    if (!pressed_)
        return;
    // The top and left inner edges of a pressed button turn dark.
    const graphics::Colour shadow = buttonShadow();
    const graphics::Rect top{client.left, client.top, client.right, client.top + 1};
    const graphics::Rect left{client.left, client.top, client.left + 1, client.bottom};
    fillRect(target, top.intersected(clip), shadow);
    fillRect(target, left.intersected(clip), shadow);
}

} // namespace ui
