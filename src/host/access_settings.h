// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/access_modes.h"

#include <optional>
#include <string>

namespace host {

// The Access menu's choices in $XDG_CONFIG_HOME/quarvel/quarvel.conf, section
// [access]: dwell, dwellTime (seconds), clickToDraw, keysMovePointer. A file
// of the same name under $XDG_CONFIG_DIRS (/etc/xdg) gives the defaults for
// every account; the user's file overrides them key by key.
struct AccessSettings {
    app::AccessModes modes;
    // Why the user's file was passed over (damaged, unreadable), for one message.
    std::optional<std::string> problem;
};

AccessSettings readAccessSettings();
// Writes all four keys at once, replacing the file in one step; a damaged file
// is replaced whole. Throws graphics::Error when the file cannot be written.
void writeAccessSettings(const app::AccessModes& modes);

} // namespace host
