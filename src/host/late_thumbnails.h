#pragma once

#include "app/main_screen.h"

#include <QObject>

namespace host {

// The slots' thumbnails are read while the window shows the painting: once
// read, they are shown on the window's thread, and a slot whose file failed is
// reported then. Goes with `owner`.
void showThumbnailsWhenRead(QObject& owner, app::MainScreen& screen);

} // namespace host
