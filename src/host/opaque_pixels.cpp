#include "host/opaque_pixels.h"

#include <algorithm>

namespace host {

void makeOpaque(toolkit::Bitmap& picture, const toolkit::Rect& area) {
    const int left = std::max(area.left, 0);
    const int right = std::min(area.right, picture.width());
    const int top = std::max(area.top, 0);
    const int bottom = std::min(area.bottom, picture.height());
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = left; x < right; ++x)
            row[x * 4 + 3] = 0xff;
    }
}

} // namespace host
