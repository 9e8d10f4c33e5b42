#pragma once

#include "app/main_screen.h"

#include <QObject>

namespace host {

// The slots' thumbnails are read once the window shows the painting, so that
// its first frame has the processors to itself: once read, they are shown on
// the window's thread, and a slot whose file failed is reported then. Goes
// with `owner`.
void showThumbnailsWhenRead(QObject& owner, app::MainScreen& screen);

} // namespace host
