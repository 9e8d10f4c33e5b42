// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/application.h"

namespace app {

// Shows the busy pointer for as long as a piece of work runs, however it ends.
class BusyScope {
public:
    explicit BusyScope(ui::ApplicationServices& services) : services_(services) {
        services_.setApplicationCursor(ui::Cursor::Busy);
    }
    ~BusyScope() { services_.setApplicationCursor(ui::Cursor::Default); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ui::ApplicationServices& services_;
};

} // namespace app
