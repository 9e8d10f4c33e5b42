// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/application.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Stands in for the window system where a test watches what the program asks
// of it: the failures it reports, the pointer shapes it sets, the closes.
struct RecordingServices : ui::ApplicationServices {
    std::vector<std::string> errors;
    ui::Cursor cursor = ui::Cursor::Default;
    std::vector<ui::Cursor> cursorChanges;
    int closeRequests = 0;
    // Runs on each close request, where a test plays the window's close path.
    std::function<void()> onClose;
    // The questions asked, and the answer the user gives.
    std::vector<std::string> questions;
    bool answer = false;

    void showError(const std::string& text) override { errors.push_back(text); }
    void setApplicationCursor(ui::Cursor c) override {
        cursor = c;
        cursorChanges.push_back(c);
    }
    void closeMainWindow() override {
        ++closeRequests;
        if (onClose)
            onClose();
    }
    bool confirm(const std::string& question) override {
        questions.push_back(question);
        return answer;
    }
};

} // namespace testsupport
