#pragma once

#include "app/main_form.h"
#include "toolkit/router.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace apptest {

// Watches what the program asks of the window system.
struct RecordingServices : toolkit::ApplicationServices {
    std::vector<std::string> errors;
    toolkit::Cursor cursor = toolkit::Cursor::Default;
    std::vector<toolkit::Cursor> cursorChanges;
    std::function<void()> onClose;

    void showError(const std::string& text) override { errors.push_back(text); }
    void setApplicationCursor(toolkit::Cursor c) override {
        cursor = c;
        cursorChanges.push_back(c);
    }
    void closeMainWindow() override {
        if (onClose)
            onClose();
    }
};

// A fresh temporary folder that plays the program folder; removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// The main window started headless in a temporary program folder, driven
// through the same router the Qt host feeds.
class MainFormTest : public ::testing::Test {
protected:
    static constexpr toolkit::Point paintingOrigin{65, 65};

    void start();
    // Closes as the close box would; returns whether the window closed.
    bool close();

    // Pointer events in client coordinates.
    void press(toolkit::Point p, toolkit::MouseButton b, toolkit::ShiftState s);
    void move(toolkit::Point p, toolkit::ShiftState s = {});
    void release(toolkit::Point p, toolkit::MouseButton b, toolkit::ShiftState s = {});
    // Pointer events over the painting, in painting coordinates.
    void pressOnPainting(int x, int y, toolkit::MouseButton b = toolkit::MouseButton::Left);
    void moveOnPainting(int x, int y, toolkit::ShiftState s = {});

    // The client area as the host would show it.
    toolkit::Bitmap screen() const;
    toolkit::Rgb paintingPixel(int x, int y) const;
    int countPaintingPixels(toolkit::Rgb colour) const;

    app::TMainForm& form() { return *form_; }
    toolkit::PointerRouter& router() { return *router_; }

    TempFolder folder;
    RecordingServices services;
    toolkit::Application app{services};
    bool closed = false;

private:
    std::unique_ptr<app::TMainForm> form_;
    std::unique_ptr<toolkit::PointerRouter> router_;
};

inline constexpr toolkit::Rgb white{255, 255, 255};
inline constexpr toolkit::Rgb black{0, 0, 0};

} // namespace apptest
