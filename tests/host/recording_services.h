#pragma once

#include "toolkit/application.h"

#include <string>
#include <vector>

namespace hosttest {

// Stands in for the window system where a test watches what the program reports.
struct RecordingServices : toolkit::ApplicationServices {
    std::vector<std::string> errors;
    int closeRequests = 0;

    void showError(const std::string& text) override { errors.push_back(text); }
    void setApplicationCursor(toolkit::Cursor) override {}
    void closeMainWindow() override { ++closeRequests; }
};

} // namespace hosttest
