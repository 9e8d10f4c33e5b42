// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/main_screen.h"

#include <QObject>

namespace host {

// The slots' thumbnails, being read since the start-up preparation (at the
// lowest priority, so that the window's first frame comes first), are shown on
// the window's thread once read, and a slot whose file failed is reported
// then. Goes with `owner`.
void showThumbnailsWhenRead(QObject& owner, app::MainScreen& screen);

} // namespace host
