// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "graphics/bitmap.h"

namespace app {

// The pause picture in its two looks, 64 x 64 with see-through corners: two
// white bars on a blue disc while dwelling works (a dwell there pauses it),
// a white triangle on an orange disc while it is paused (a dwell there plays
// on).
graphics::Bitmap drawPausePicture(bool paused);

} // namespace app
