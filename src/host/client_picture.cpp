#include "host/client_picture.h"

#include "host/opaque_pixels.h"

namespace host {

toolkit::Bitmap renderClientArea(toolkit::Window& window) {
    toolkit::Bitmap picture(window.width(), window.height(), 32);
    const toolkit::Rect whole{0, 0, window.width(), window.height()};
    toolkit::renderWindow(window, picture, whole);
    makeOpaque(picture, whole);
    return picture;
}

} // namespace host
