#include "toolkit/router.h"

namespace toolkit {

namespace {
Control* deepest(Control& control, Point local) {
    const auto& children = control.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Control& child = **it;
        if (child.bounds().contains(local))
            return deepest(child, {local.x - child.bounds().left, local.y - child.bounds().top});
    }
    return &control;
}
} // namespace

Control* PointerRouter::controlAt(Point client) const {
    if (!form_.bounds().contains(client))
        return nullptr;
    return deepest(form_, client);
}

Control* PointerRouter::target(Point client, ShiftState shift) {
    // A capture whose left button is no longer held was lost on the way (the
    // release went elsewhere); it must not keep the pointer.
    if (captured_ && !shift.has(ShiftState::Left))
        captured_ = nullptr;
    return captured_ ? captured_ : controlAt(client);
}

void PointerRouter::press(Point client, MouseButton button, ShiftState shift) {
    Control* control = target(client, shift);
    if (!control)
        return;
    if (button == MouseButton::Left)
        captured_ = control;
    if (control->onMouseDown) {
        const Rect r = control->clientRect();
        app_.handle([&] {
            control->onMouseDown(*control, button, shift, client.x - r.left, client.y - r.top);
        });
    }
}

void PointerRouter::move(Point client, ShiftState shift) {
    Control* control = target(client, shift);
    if (!control || !control->onMouseMove)
        return;
    const Rect r = control->clientRect();
    app_.handle(
        [&] { control->onMouseMove(*control, shift, client.x - r.left, client.y - r.top); });
}

void PointerRouter::release(Point client, MouseButton button, ShiftState shift) {
    if (captured_ && button != MouseButton::Left && !shift.has(ShiftState::Left))
        captured_ = nullptr;
    Control* control = captured_ ? captured_ : controlAt(client);
    // The capture ends just before the release handler runs.
    if (button == MouseButton::Left)
        captured_ = nullptr;
    if (!control || !control->onMouseUp)
        return;
    const Rect r = control->clientRect();
    app_.handle(
        [&] { control->onMouseUp(*control, button, shift, client.x - r.left, client.y - r.top); });
}

} // namespace toolkit
