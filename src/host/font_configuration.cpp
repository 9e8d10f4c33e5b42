// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace host {

void readFontConfiguration() {
    // Without a configuration Qt falls back on its own when it asks: nothing
    // to report here.
    FcInit();
}

} // namespace host
