// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/application.h"

#include "graphics/error.h"

namespace ui {

void Application::report(const std::exception& failure) {
    report(graphics::failureText(failure));
}

void Application::report(const std::string& message) {
    services_.showError(graphics::reportText(message));
}

} // namespace ui
