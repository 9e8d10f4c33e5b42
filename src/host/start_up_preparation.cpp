// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/start_up_preparation.h"

#include "host/client_picture.h"
#include "host/font_configuration.h"

#include <QApplication>
#include <QPalette>

namespace host {

namespace {

// Window backgrounds, strips and width previews take the desktop's own
// button face.
graphics::Rgb desktopButtonFace() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    return {static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
            static_cast<std::uint8_t>(face.blue())};
}

} // namespace

StartUpPreparation::StartUpPreparation(ui::Application& application,
                                       const storage::FolderSource& pictures)
    : application_(application), pictures_(pictures), result_(promise_.get_future()),
      thread_([this] { run(); }) {}

StartUpPreparation::Prepared StartUpPreparation::prepare() {
    Prepared p;
    p.face = graphics::buttonFace();
    p.screen.mainScreen = std::make_unique<app::MainScreen>(application_, pictures_);
    app::MainScreen& mainScreen = *p.screen.mainScreen;
    // A failing step spoils only itself; the window opens all the same. The
    // thumbnails are shown once the window is (showThumbnailsWhenRead).
    p.startFailures = mainScreen.beginStart();
    p.screen.client = renderClientArea(mainScreen.window());
    // The slots' pictures are read while Qt goes on starting, in the time the
    // processors have left.
    mainScreen.startReadingThumbnails();
    return p;
}

void StartUpPreparation::run() {
    try {
        promise_.set_value(prepare());
    } catch (...) {
        promise_.set_exception(std::current_exception());
    }
    readFontConfiguration();
}

PreparedScreen StartUpPreparation::take() {
    Prepared prepared = result_.get();
    const graphics::Rgb face = desktopButtonFace();
    if (face != prepared.face) {
        graphics::setButtonFace(face);
        prepared = prepare();
    }
    prepared.screen.mainScreen->reportStartUp(prepared.startFailures);
    return std::move(prepared.screen);
}

void StartUpPreparation::finish() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace host
