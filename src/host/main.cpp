// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program entry: our own start-up work on a second thread while Qt
// starts, one program per folder, then the main window and the event loop.

#include "app/main_screen.h"
#include "app/program.h"
#include "graphics/error.h"
#include "host/about/about_box.h"
#include "host/access_host.h"
#include "host/app_icon.h"
#include "host/every_motion.h"
#include "host/first_frame.h"
#include "host/host_services.h"
#include "host/information_box.h"
#include "host/late_thumbnails.h"
#include "host/main_window.h"
#include "host/picture_exchange.h"
#include "host/rescue_announcement.h"
#include "host/session_end.h"
#include "host/single_instance.h"
#include "host/start_up_preparation.h"
#include "host/window_placement.h"
#include "storage/picture_cap.h"
#include "storage/picture_folder.h"
#include "storage/stale_temporaries.h"
#include "ui/application.h"
#include "ui/router.h"

#include <QApplication>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

// One heap for all threads, ours and Qt's: a heap of each thread's own would
// add its unused remainder to the program's memory.
void shareOneHeap() {
    mallopt(M_ARENA_MAX, 1);
}

// What the whole application needs from Qt, once it has started.
void setUpQt() {
    host::deliverEveryMotion();
    QApplication::setApplicationName(QString::fromUtf8(app::program::name));
    // The task bar finds our name and icon through the desktop file. No display
    // name is set: Qt would append it to the title bar's name and version.
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvel"));
}

// The pictures' folder, or empty when the system cannot tell (every file
// operation then reports it on its own).
std::string folderIfKnown(const storage::FolderSource& pictures) {
    try {
        return pictures();
    } catch (const graphics::Error&) {
        return {};
    }
}

// The main window over the prepared screen, with the pointer router that
// feeds it and the About box it opens.
class ProgramWindow {
public:
    // `closing` tells the one program per folder when a close begins (true) and
    // when the window stays after all (false).
    ProgramWindow(host::PreparedScreen prepared, ui::Application& application,
                  host::HostServices& services, const storage::FolderSource& pictures,
                  std::function<void(bool)> closing)
        : mainScreen_(std::move(prepared.mainScreen)), router_(mainScreen_->window(), application),
          window_(
              mainScreen_->window(), application, router_,
              [this, closing] {
                  closing(true);
                  const bool closes = mainScreen_->closeRequested();
                  if (!closes)
                      closing(false);
                  return closes;
              },
              std::move(prepared.client)),
          access_(*mainScreen_, router_, application, window_.client(), window_),
          exchange_(*mainScreen_, application, window_, pictures,
                    [this](const QString& text) { host::showInformation(&window_, text); }) {
        services.setMainWindow(window_);
        mainScreen_->showAboutBox = [this] { showAboutBox(); };
    }

    app::MainScreen& screen() { return *mainScreen_; }
    void bringToFront() { host::bringToFront(window_); }

    int showAndRun() {
        window_.show();
        host::afterFirstFrame(window_.client(),
                              [this] { host::showThumbnailsWhenRead(window_, *mainScreen_); });
        // Decoding the icon's pictures takes a good part of the start-up: the
        // window's first frame comes first, the icon follows at once.
        host::afterFirstFrame(window_.client(), [this] {
            QApplication::setWindowIcon(host::applicationIcon());
            exchange_.followClipboard();
            host::tellOfRescueCopies(window_);
        });
        return QApplication::exec();
    }

private:
    // One box for the run, made at its first showing: most runs never show
    // it, and making it costs start-up time and memory (fonts, picture). It
    // centres over the main window where the window system lets it; on
    // Wayland the compositor places it.
    void showAboutBox() {
        if (!aboutBox_)
            aboutBox_ =
                std::make_unique<app::AboutBox>(host::windowsCanBePlaced() ? &window_ : nullptr);
        aboutBox_->showBox();
    }

    std::unique_ptr<app::MainScreen> mainScreen_;
    ui::PointerRouter router_;
    host::MainWindow window_;
    host::AccessHost access_;
    host::PictureExchange exchange_;
    std::unique_ptr<app::AboutBox> aboutBox_;
};

// At the end of a session no message box can wait for an OK: the message goes
// where the session keeps the program's output.
void announce(const std::string& message) {
    std::fprintf(stderr, "Quarvel: %s\n", graphics::reportText(message).c_str());
}

// Ended from outside, the program keeps the painting at once.
host::SessionEnd connectSessionEnd(app::MainScreen& screen, host::SingleInstance& singleInstance) {
    return host::SessionEnd([&screen, &singleInstance] {
        singleInstance.setClosing(true);
        if (const auto message = screen.programEnding())
            announce(*message);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    shareOneHeap();
    storage::setPixelCapFromMemory();
    host::HostServices services;
    ui::Application application(services);
    const storage::FolderSource pictures = storage::pictureFolder();
    host::StartUpPreparation preparation(application, pictures);

    QApplication qtApplication(argc, argv);
    const host::FinishOnExit finishPreparation(preparation);
    setUpQt();

    // One program per folder: a second start brings the first to the front.
    const std::string folder = folderIfKnown(pictures);
    host::SingleInstance singleInstance(QString::fromStdString(folder));
    if (singleInstance.anotherIsRunning())
        return 0;
    storage::removeStaleTemporaries(folder);

    ProgramWindow window(preparation.take(), application, services, pictures,
                         [&singleInstance](bool closing) { singleInstance.setClosing(closing); });
    singleInstance.onActivationRequest([&window] { window.bringToFront(); });
    const host::SessionEnd sessionEnd = connectSessionEnd(window.screen(), singleInstance);
    preparation.finish();
    return window.showAndRun();
}
