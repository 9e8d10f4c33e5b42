/*
 * Paints a form and its controls, each parent before its children so the children draw over it.
 */
#include "toolkit/form.h"

namespace toolkit {

void Form::paint(Bitmap& target, const Rect& clip) const {
    fillRect(target, clip.intersected({0, 0, width(), height()}), clBtnFace);
}

namespace {
void renderTree(const Control& control, Bitmap& target, const Rect& clip) {
    // Children get this narrowed area, so none paints outside its parent; an empty area skips the
    // whole subtree.
    const Rect area = control.clientRect().intersected(clip);
    if (area.empty())
        return;
    control.paint(target, area);
    for (const auto& child : control.children())
        renderTree(*child, target, area);
}
} // namespace

void renderForm(const Form& form, Bitmap& target, const Rect& clip) {
    renderTree(form, target, clip);
}

} // namespace toolkit
