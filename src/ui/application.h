// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/pointer.h"

#include <exception>
#include <string>

namespace ui {

// What the window system does for the program; the host implements it, and
// headless tests implement it to watch the program.
class ApplicationServices {
public:
    virtual ~ApplicationServices() = default;
    // Shows a failure in the program's message box.
    virtual void showError(const std::string& text) = 0;
    // The pointer shape over all of the program's windows; Default lets each
    // control show its own.
    virtual void setApplicationCursor(Cursor cursor) = 0;
    // Asks the main window to close, exactly as its close box does.
    virtual void closeMainWindow() = 0;
    // Asks the user a question that risks their work: true for yes. The answer
    // offered first, and the one of a box closed without answering, is no.
    virtual bool confirm(const std::string& question) = 0;
};

// The application object: the one place where a failure that ends a handler is
// reported.
class Application {
public:
    explicit Application(ApplicationServices& services) : services_(services) {}

    ApplicationServices& services() { return services_; }

    // Runs one handler; a failure ends it and is reported. Returns whether it
    // ran to its end.
    template <class Handler> bool handle(Handler&& handler) {
        try {
            handler();
            return true;
        } catch (const std::exception& failure) {
            report(failure);
        }
        return false;
    }

    // Shows a failure in the program's message box, its text built here.
    void report(const std::exception& failure);
    // Shows a message of the program's own.
    void report(const std::string& message);

private:
    ApplicationServices& services_;
};

} // namespace ui
