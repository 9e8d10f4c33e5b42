// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/router.h"

namespace ui {

namespace {
// Children are searched from last to first, so the last added, painted last and on top, wins. The
// point is made relative to the child's top-left at each step: a child at left 10, top 20 gets
// (15, 25) as (5, 5). When no visible child holds the point, the control itself is the answer.
Control* deepest(Control& control, graphics::Point local) {
    const auto& children = control.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control& child = **it;
        if (!child.hidden() && child.bounds().contains(local))
            return deepest(child, {local.x - child.bounds().left, local.y - child.bounds().top});
    }
    return &control;
}
} // namespace

// The window's bounds start at (0, 0), so client positions are already the window's local
// coordinates.
Control* PointerRouter::controlAt(graphics::Point client) const {
    if (!window_.bounds().contains(client))
        return nullptr;
    return deepest(window_, client);
}

Control* PointerRouter::hit(graphics::Point client) {
    // Only a test at the same position is reused. The cache is dropped at the start of each press,
    // move and release, since a handler may have added, moved or hidden controls.
    if (!lastHit_ || lastHit_->position != client)
        lastHit_ = Hit{client, controlAt(client)};
    return lastHit_->control;
}

Control* PointerRouter::cursorControl(graphics::Point client) {
    return captured_ ? captured_ : hit(client);
}

Control* PointerRouter::target(const PointerEvent& event) {
    // The cache is dropped first: the previous event's handler may have changed the tree.
    lastHit_.reset();
    // A capture whose left button is no longer held was lost on the way (the
    // release went elsewhere); it must not keep the pointer.
    if (captured_ && !event.held.has(Held::Left))
        captured_ = nullptr;
    return captured_ ? captured_ : hit(event.position);
}

void PointerRouter::deliver(Control* control, const PointerHandler Control::*handler,
                            const PointerEvent& event) {
    // A missing control or an empty handler swallows the event.
    if (!control || !(control->*handler))
        return;
    const graphics::Rect r = control->clientRect();
    PointerEvent local = event;
    // A control whose client rectangle starts at (40, 30) gets an event at (45, 32) as (5, 2).
    local.position = {event.position.x - r.left, event.position.y - r.top};
    app_.handle([&] { (control->*handler)(local); });
}

void PointerRouter::press(const PointerEvent& event) {
    Control* control = target(event);
    // The capture is taken even when the control has no onPress, and before the handler runs, so
    // the handler already sees captured().
    if (control && event.button == PointerButton::Left)
        captured_ = control;
    deliver(control, &Control::onPress, event);
}

void PointerRouter::move(const PointerEvent& event) {
    // Going through target() lets a move without Left held drop a lost capture.
    deliver(target(event), &Control::onMove, event);
}

void PointerRouter::release(const PointerEvent& event) {
    lastHit_.reset();
    // This test differs from target(): after a left release Left is never held, so that check
    // would drop the capture it must still deliver to. Only another button's release without Left
    // held drops it.
    if (captured_ && event.button != PointerButton::Left && !event.held.has(Held::Left))
        captured_ = nullptr;
    Control* control = captured_ ? captured_ : hit(event.position);
    // The capture ends just before the release handler runs.
    if (event.button == PointerButton::Left)
        captured_ = nullptr;
    deliver(control, &Control::onRelease, event);
}

namespace {
PointerEvent cancelledAt(graphics::Point position) {
    // The router makes this release itself: Left button, mouse kind and id 0 until lift and
    // asFinger rewrite them.
    PointerEvent event;
    event.position = position;
    event.cancelled = true;
    return event;
}

PointerEvent asFinger(PointerEvent event, bool held) {
    event.kind = PointerKind::Touch;
    event.button = PointerButton::Left;
    event.doubleClick = false;
    // Only Shift, Alt and Ctrl survive: Ctrl|Right (20) with `held` true becomes Ctrl|Left (12).
    const std::uint8_t keys = event.held.flags() & (Held::Shift | Held::Alt | Held::Ctrl);
    event.held = Held(static_cast<std::uint8_t>(held ? keys | Held::Left : keys));
    return event;
}
} // namespace

void PointerRouter::touchDown(const PointerEvent& event) {
    // A finger that went down again without lifting lost its lift on the way.
    if (const auto old = fingers_.find(event.id); old != fingers_.end()) {
        const Finger finger = old->second;
        fingers_.erase(old);
        lift(event.id, finger, cancelledAt(finger.position));
    }
    Control* control = controlAt(event.position);
    const bool presses = control && control->onPress;
    // The entry is stored before delivery, so capturedBy answers during the press handler.
    fingers_[event.id] = {presses ? control : nullptr, event.position};
    if (presses)
        deliver(control, &Control::onPress, asFinger(event, true));
    else
        deliver(control, &Control::onMove, asFinger(event, false));
}

void PointerRouter::touchMove(const PointerEvent& event) {
    const auto it = fingers_.find(event.id);
    if (it == fingers_.end())
        return;
    Finger& finger = it->second;
    // The position is kept for a later cancelled release.
    finger.position = event.position;
    if (finger.captured)
        deliver(finger.captured, &Control::onMove, asFinger(event, true));
    else
        deliver(controlAt(event.position), &Control::onMove, asFinger(event, false));
}

void PointerRouter::touchUp(const PointerEvent& event) {
    const auto it = fingers_.find(event.id);
    if (it == fingers_.end())
        return;
    const Finger finger = it->second;
    // Erased before lift, so the release handler no longer finds the finger.
    fingers_.erase(it);
    lift(event.id, finger, event);
}

void PointerRouter::cancelTouches() {
    // Handlers may touch the fingers again; each is taken off first.
    while (!fingers_.empty()) {
        // A copy is taken before erasing. The loop runs until the map is empty, so fingers added
        // by handlers are cancelled too.
        const auto [id, finger] = *fingers_.begin();
        fingers_.erase(fingers_.begin());
        lift(id, finger, cancelledAt(finger.position));
    }
}

void PointerRouter::lift(int id, const Finger& finger, PointerEvent release) {
    // A hovering finger just goes; it pressed nothing.
    if (!finger.captured)
        return;
    // cancelledAt leaves the id 0, so the finger's own id is put back here.
    release.id = id;
    deliver(finger.captured, &Control::onRelease, asFinger(release, false));
}

Control* PointerRouter::capturedBy(int finger) const {
    const auto it = fingers_.find(finger);
    return it == fingers_.end() ? nullptr : it->second.captured;
}

} // namespace ui
