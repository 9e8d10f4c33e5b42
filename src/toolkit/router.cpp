/*
 * Finds the control under the pointer by searching children from last to first, and holds a
 * capture from a left press until the left button is released or found no longer held.
 */
#include "toolkit/router.h"

namespace toolkit {

namespace {
Control* deepest(Control& control, Point local) {
    const auto& children = control.children();
    // The last child is topmost, so it is tried first; the position is made relative to each
    // child's bounds on the way down.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control& child = **it;
        if (child.bounds().contains(local))
            return deepest(child, {local.x - child.bounds().left, local.y - child.bounds().top});
    }
    return &control;
}
} // namespace

Control* PointerRouter::controlAt(Point client) const {
    if (!window_.bounds().contains(client))
        return nullptr;
    return deepest(window_, client);
}

Control* PointerRouter::target(const PointerEvent& event) {
    // A capture whose left button is no longer held was lost on the way (the
    // release went elsewhere); it must not keep the pointer.
    if (captured_ && !event.held.has(Held::Left))
        captured_ = nullptr;
    return captured_ ? captured_ : controlAt(event.position);
}

void PointerRouter::deliver(Control* control, const PointerHandler Control::*handler,
                            const PointerEvent& event) {
    if (!control || !(control->*handler))
        return;
    // Handlers see positions relative to the control's client rectangle; a failure inside one is
    // reported by the application and ends only that handler.
    const Rect r = control->clientRect();
    PointerEvent local = event;
    local.position = {event.position.x - r.left, event.position.y - r.top};
    app_.handle([&] { (control->*handler)(local); });
}

void PointerRouter::press(const PointerEvent& event) {
    Control* control = target(event);
    if (control && event.button == PointerButton::Left)
        captured_ = control;
    deliver(control, &Control::onPress, event);
}

void PointerRouter::move(const PointerEvent& event) {
    deliver(target(event), &Control::onMove, event);
}

void PointerRouter::release(const PointerEvent& event) {
    // A release of another button while left is no longer held means the left release was lost, so
    // the capture must not stick.
    if (captured_ && event.button != PointerButton::Left && !event.held.has(Held::Left))
        captured_ = nullptr;
    Control* control = captured_ ? captured_ : controlAt(event.position);
    // The capture ends just before the release handler runs.
    if (event.button == PointerButton::Left)
        captured_ = nullptr;
    deliver(control, &Control::onRelease, event);
}

} // namespace toolkit
