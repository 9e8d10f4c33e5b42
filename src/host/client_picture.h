#pragma once

#include "toolkit/bitmap.h"
#include "toolkit/window.h"

namespace host {

// The whole client area rendered into a picture of its own and made opaque,
// as the client widget shows it. It needs no Qt, so the program can make it
// on another thread while Qt starts.
toolkit::Bitmap renderClientArea(toolkit::Window& window);

} // namespace host
