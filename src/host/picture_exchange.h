// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/main_screen.h"
#include "storage/picture_files.h"
#include "ui/application.h"

#include <QDateTime>
#include <QMimeData>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

namespace host {

// Saves a PNG of the picture, at its own size, in `folder` (created when
// missing) as "Quarvel 2026-12-17 14-05-09.png" after the moment given; an
// earlier copy is never replaced (a second in the same second is "... (2).png").
// Returns the file's path; throws graphics::Error when it cannot be written.
QString saveCopy(const graphics::Bitmap& picture, const QString& folder, const QDateTime& when);

// The folder in the user's Pictures folder where the copies go.
QString copiesFolder();

// Whether dropped or pasted data holds a picture: image data, or a picture file.
bool holdsPicture(const QMimeData& data);
// The picture in dropped or pasted data (a picture file first, else image
// data), named `name` in messages when it is not a file. Throws
// graphics::Error when there is none, or it is damaged or too large.
graphics::Bitmap pictureIn(const QMimeData& data, const QString& name);

// Connects the main screen's print, copy, paste and folder commands to the
// desktop, and takes pictures dropped on the window. `inform` shows a short
// message (where a copy went).
class PictureExchange final : public QObject {
public:
    using Inform = std::function<void(const QString&)>;

    PictureExchange(app::MainScreen& screen, ui::Application& app, QWidget& window,
                    storage::FolderSource picturesFolder, Inform inform);

    // Starts following the clipboard, which tells whether Paste is offered.
    // The first look at it costs a round trip to the window system and, on
    // X11, loads every image-format plugin (Qt lists the image types it reads
    // to answer any question about the clipboard's types): it waits until a
    // menu of the window opens, Paste is chosen or the clipboard changes.
    // Until then Paste is offered; chosen with no picture there, it does
    // nothing, as when it is not offered.
    void followClipboard();

    void print();
    void saveCopy();
    void copy();
    void paste();
    void showPicturesFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookAtClipboardOnce();
    // Offers Paste when the clipboard holds a picture; whether it does.
    bool lookAtClipboard();

    app::MainScreen& screen_;
    ui::Application& app_;
    QWidget& window_;
    storage::FolderSource picturesFolder_;
    Inform inform_;
    bool clipboardLookedAt_ = false;
};

} // namespace host
