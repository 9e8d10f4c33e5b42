// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/picture_exchange.h"

#include "graphics/error.h"
#include "graphics/picture_scaling.h"
#include "host/picture_reading.h"
#include "host/print_loader.h"
#include "host/qt_picture.h"
#include "storage/files.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMenu>
#include <QStandardPaths>
#include <QUrl>
#include <span>

namespace host {

namespace {

using graphics::Error;
using graphics::Message;

// The name pasted data goes by in error messages, as it has no file name of its own.
const QString clipboardName = QStringLiteral("on the clipboard");

// Encodes into memory through a buffer; a failed encoding throws streamWriteError rather than
// giving back empty bytes.
QByteArray pngOf(const graphics::Bitmap& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(toQImage(picture)))
        throw Error(Message::streamWriteError);
    return bytes;
}

// The local picture files among the data's addresses.
QStringList pictureFiles(const QMimeData& data) {
    // Only local files Qt can name an image format for count, so a dropped text file or a remote
    // address is passed over.
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile() && !QImageReader::imageFormat(url.toLocalFile()).isEmpty())
            files.append(url.toLocalFile());
    return files;
}

// The first image type the data holds, PNG first: it keeps every colour.
QString imageFormatIn(const QMimeData& data) {
    // Checked by name first, so PNG wins even when another image type comes earlier in the list.
    const QStringList formats = data.formats();
    if (formats.contains(QStringLiteral("image/png")))
        return QStringLiteral("image/png");
    for (const QString& format : formats)
        if (format.startsWith(QStringLiteral("image/")))
            return format;
    return {};
}

// A file that cannot be opened is reported by its full path; read errors after that name only the
// file's own name.
graphics::Bitmap readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(Message::cannotOpenFile, path.toStdString());
    return readPicture(file, QFileInfo(path).fileName());
}

// The painting as the window shows it: its whole picture in the painting's area.
graphics::Bitmap asShown(const graphics::Bitmap& picture) {
    using painting::Painting;
    // The canvas starts white at the painting's area size and the whole picture is drawn over the
    // full area, so the printout matches the window whatever the picture's own size.
    graphics::Bitmap shown = graphics::Bitmap::filled(Painting::areaWidth, Painting::areaHeight,
                                                      graphics::colours::white.resolve());
    const graphics::Rect area{0, 0, Painting::areaWidth, Painting::areaHeight};
    graphics::drawPicture(shown, area, picture, {{0, 0, picture.width(), picture.height()}, area});
    return shown;
}

} // namespace

// When Qt names no pictures location, a Pictures folder under the home folder is used instead.
QString copiesFolder() {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::home().filePath(QStringLiteral("Pictures"));
    return QDir(pictures).filePath(QStringLiteral("Quarvel"));
}

QString saveCopy(const graphics::Bitmap& picture, const QString& folder, const QDateTime& when) {
    // The folder is made absolute and given a trailing slash, so the file names below join onto it
    // directly.
    const std::string place = QDir(folder).absolutePath().toStdString() + "/";
    storage::files::makeFolders(place);
    // The quoted word is literal in Qt's date format; the time uses hyphens, so the name holds no
    // colons.
    const std::string base =
        when.toString(QStringLiteral("'Quarvel' yyyy-MM-dd HH-mm-ss")).toStdString();
    // The PNG is encoded before any file is written, so an encoding failure throws without leaving
    // a file behind.
    const QByteArray png = pngOf(picture);
    return QString::fromStdString(storage::files::writeNewFile(
        place,
        [&](int attempt) {
            // Attempt 1 gives "base.png", attempt 3 gives "base (3).png".
            return attempt == 1 ? base + ".png" : base + " (" + std::to_string(attempt) + ").png";
        },
        std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                  static_cast<std::size_t>(png.size()))));
}

bool holdsPicture(const QMimeData& data) {
    return data.hasImage() || !imageFormatIn(data).isEmpty() || !pictureFiles(data).isEmpty();
}

// Only the first picture file is read; raw image bytes go through readPicture, so their size is
// checked from the header, and a decoded image through takePicture.
graphics::Bitmap pictureIn(const QMimeData& data, const QString& name) {
    if (const QStringList files = pictureFiles(data); !files.isEmpty())
        return readFile(files.front());
    if (const QString format = imageFormatIn(data); !format.isEmpty()) {
        QByteArray bytes = data.data(format);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return readPicture(buffer, name);
    }
    if (data.hasImage())
        return takePicture(qvariant_cast<QImage>(data.imageData()), name);
    throw Error(Message::pictureNotReadable, name.toStdString());
}

PictureExchange::PictureExchange(app::MainScreen& screen, ui::Application& app, QWidget& window,
                                 storage::FolderSource picturesFolder, Inform inform)
    : screen_(screen), app_(app), window_(window), picturesFolder_(std::move(picturesFolder)),
      inform_(std::move(inform)) {
    // The commands call back into this object through `this`, so it must outlive the main screen's
    // use of them.
    app::ExchangeCommands& commands = screen_.exchange;
    commands.print = [this] { print(); };
    commands.saveCopy = [this] { saveCopy(); };
    commands.copy = [this] { copy(); };
    commands.paste = [this] { paste(); };
    commands.showPicturesFolder = [this] { showPicturesFolder(); };
    window_.setAcceptDrops(true);
    // The filter lets drags over the window be judged here, before the window sees them.
    window_.installEventFilter(this);
}

// Only the menus that exist now are connected; a menu made later does not trigger the first look.
void PictureExchange::followClipboard() {
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &PictureExchange::lookAtClipboard);
    for (QMenu* menu : window_.findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &PictureExchange::lookAtClipboardOnce);
    screen_.setPasteAvailable(true);
}

// Once the clipboard has been looked at, dataChanged keeps Paste up to date, so opening a menu
// costs nothing more.
void PictureExchange::lookAtClipboardOnce() {
    if (!clipboardLookedAt_)
        lookAtClipboard();
}

// The flag is set first, so a look that finds no picture still counts and is not repeated when a
// menu opens.
bool PictureExchange::lookAtClipboard() {
    clipboardLookedAt_ = true;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool holds = data != nullptr && holdsPicture(*data);
    screen_.setPasteAvailable(holds);
    return holds;
}

void PictureExchange::print() {
    printWithDialog(toQImage(asShown(screen_.painting().current())), &window_);
}

void PictureExchange::saveCopy() {
    const QString path =
        host::saveCopy(screen_.painting().current(), copiesFolder(), QDateTime::currentDateTime());
    inform_(QStringLiteral("A copy of the painting is in %1").arg(QDir::toNativeSeparators(path)));
}

void PictureExchange::copy() {
    QGuiApplication::clipboard()->setImage(toQImage(screen_.painting().current()));
}

void PictureExchange::paste() {
    // A first Paste before any look does that look itself and returns quietly when there is no
    // picture.
    if (!clipboardLookedAt_ && !lookAtClipboard())
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        throw Error(Message::pictureNotReadable, clipboardName.toStdString());
    screen_.bringIn(pictureIn(*data, clipboardName));
}

void PictureExchange::showPicturesFolder() {
    // The folder is asked for on each call, so it follows any change since start.
    const QString folder = QString::fromStdString(picturesFolder_());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        throw Error(Message::cannotShowFolder, folder.toStdString());
}

// For DragEnter and DragMove the filter returns true even when it ignores the drag, so the window
// never handles drags itself.
bool PictureExchange::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData() != nullptr && holdsPicture(*drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The drop is accepted before reading, and reading errors go through the application's
        // handler, so a damaged picture is reported, not thrown out of the event.
        drop->acceptProposedAction();
        if (const QMimeData* data = drop->mimeData())
            app_.handle([&] { screen_.bringIn(pictureIn(*data, QStringLiteral("dropped"))); });
        return true;
    }
    default:
        return false;
    }
}

} // namespace host
