// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/main_screen.h"
#include "graphics/bitmap.h"
#include "graphics/colour.h"
#include "storage/picture_files.h"
#include "ui/application.h"

#include <future>
#include <memory>
#include <thread>

namespace host {

// The main screen, started but for its thumbnails (which are being read), and
// its client area rendered.
struct PreparedScreen {
    std::unique_ptr<app::MainScreen> mainScreen;
    graphics::Bitmap client;
};

// The program's own start-up work runs on the other processor while Qt starts
// on this one: the main screen is prepared, then the font configuration is
// read, which Qt needs when the window is first shown. No Qt call is made on
// that thread. Starts as it is made.
class StartUpPreparation {
public:
    StartUpPreparation(ui::Application& application, const storage::FolderSource& pictures);
    StartUpPreparation(const StartUpPreparation&) = delete;
    StartUpPreparation& operator=(const StartUpPreparation&) = delete;

    // The prepared screen, once ready. Needs Qt started: the preparation
    // assumed the usual button face, and when the desktop's differs the screen
    // is made again here with it. The failed start-up steps are reported now,
    // one after another, as at the event loop; the reports wait for the window
    // to show.
    PreparedScreen take();

    // Waits for the font configuration too: Qt does not read it twice, and
    // takes it down as it ends.
    void finish();

private:
    struct Prepared {
        PreparedScreen screen;
        // The failing start-up steps so far, in order.
        app::StartUpFailures startFailures;
        // The button face the previews and the client area were drawn with.
        graphics::Rgb face;
    };
    Prepared prepare();
    void run();

    ui::Application& application_;
    const storage::FolderSource& pictures_;
    std::promise<Prepared> promise_;
    std::future<Prepared> result_;
    // Last: it starts once the rest is in place.
    std::jthread thread_;
};

// Finishes the preparation as main() ends, whichever way: made after the Qt
// application object, it does so before Qt ends.
class FinishOnExit {
public:
    explicit FinishOnExit(StartUpPreparation& preparation) : preparation_(preparation) {}
    ~FinishOnExit() { preparation_.finish(); }
    FinishOnExit(const FinishOnExit&) = delete;
    FinishOnExit& operator=(const FinishOnExit&) = delete;

private:
    StartUpPreparation& preparation_;
};

} // namespace host
