// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures out to the desktop and in from it, on the offscreen platform: the
// copy in the Pictures folder, the clipboard inside the program, pictures
// dropped on the window (good, damaged, too large), and the rescue copies told
// of once.
#include "app/main_screen.h"
#include "graphics/error.h"
#include "host/picture_exchange.h"
#include "host/qt_picture.h"
#include "host/rescue_announcement.h"
#include "picture_checks.h"
#include "recording_services.h"
#include "temp_folder.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using graphics::Bitmap;
using testsupport::TempFolder;
using namespace testsupport::colours;

// Converts through fromStdString, which reads the bytes as UTF-8.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// A picture with something in each corner, so a copy cannot pass by chance.
Bitmap quarters(int width, int height) {
    // Top left and bottom right stay white, the bottom left is red and the top right blue; for 300
    // by 200, (0,150) is red and (299,0) blue.
    Bitmap picture = Bitmap::filled(width, height, white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x < width / 2) != (y < height / 2))
                picture.setPixel(x, y, x < width / 2 ? red : blue);
    return picture;
}

// A PNG file's bytes of a picture of one colour.
QByteArray pngOfOneColour(int width, int height, const QColor& colour) {
    // RGB32 has no alpha, so the PNG's colour round-trips as given.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG bytes are written through the buffer into png.
    image.save(&buffer, "png");
    return png;
}

void writeFile(const std::string& path, const QByteArray& bytes) {
    // Binary mode writes the bytes unchanged.
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

// A BMP file whose header claims a picture of width x height, and no pixels.
QByteArray bmpHeaderOnly(int width, int height) {
    // 54 bytes: a 14-byte file header and a 40-byte info header, with no pixel data after them.
    QByteArray bytes(54, '\0');
    // Writes size bytes least significant first; 15000 (0x3A98) becomes 98 3A 00 00.
    auto put = [&](int at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size field promises 1000 bytes of pixels that are not there.
    put(2, 54 + 1000, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    // One plane and 24 bits per pixel.
    put(28, 24, 2);
    return bytes;
}

class PictureExchangeHost : public ::testing::Test {
protected:
    PictureExchangeHost() {
        // start runs through app.handle, as the menu choices below do.
        app.handle([this] { screen->start(); });
    }

    const Bitmap& painting() { return *screen->painting().picture(); }

    // Drops the files on the window as a file manager would.
    void drop(const std::vector<std::string>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& file : files)
            urls.append(QUrl::fromLocalFile(qt(file)));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &enter);
        entered = enter.isAccepted();
        QDropEvent dropped(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &dropped);
    }

    // folder is declared before screen and exchange, whose folder callbacks read it.
    TempFolder folder;
    testsupport::RecordingServices services;
    ui::Application app{services};
    std::unique_ptr<app::MainScreen> screen =
        std::make_unique<app::MainScreen>(app, [this] { return folder.path(); });
    QWidget window;
    // told collects each message the exchange gives the user.
    std::vector<QString> told;
    // exchange comes after screen, app and window, which it is given.
    host::PictureExchange exchange{*screen, app, window, [this] { return folder.path(); },
                                   [this](const QString& text) { told.push_back(text); }};
    bool entered = false;
};

TEST(SaveCopy, WritesAPngOfThePictureAtItsOwnSizeNamedByTheMoment) {
    TempFolder pictures;
    Bitmap picture = quarters(300, 200);
    // A fixed moment, so the expected file names are known to the second.
    const QDateTime when(QDate(2026, 12, 17), QTime(14, 5, 9));
    const QString first = host::saveCopy(picture, qt(pictures.file("Quarvel")), when);
    // Same picture, same second: the name must not collide.
    const QString second = host::saveCopy(picture, qt(pictures.file("Quarvel")), when);
    EXPECT_EQ(first, qt(pictures.file("Quarvel/Quarvel 2026-12-17 14-05-09.png")));
    EXPECT_EQ(second, qt(pictures.file("Quarvel/Quarvel 2026-12-17 14-05-09 (2).png")))
        << "two saves in one second: two files";
    for (const QString& path : {first, second}) {
        const QImage png(path, "png");
        ASSERT_FALSE(png.isNull()) << path.toStdString();
        // Each file is read back and compared pixel for pixel.
        EXPECT_TRUE(graphics::samePixels(host::fromQImage(png), picture)) << path.toStdString();
    }
}

TEST(SaveCopy, AFileWhereTheFolderShouldBeGivesTheMessage) {
    TempFolder pictures;
    // Refused even to the administrator, unlike a read-only folder.
    writeFile(pictures.file("Quarvel"), "not a folder");
    try {
        host::saveCopy(quarters(4, 4), qt(pictures.file("Quarvel")), QDateTime::currentDateTime());
        FAIL() << "saved into a file";
    } catch (const graphics::Error& failure) {
        EXPECT_EQ(failure.message(), graphics::Message::cannotCreateFolder);
        // The failure's text names the path that was blocked.
        EXPECT_NE(graphics::failureText(failure).find(pictures.file("Quarvel")), std::string::npos);
    }
}

TEST(SaveCopy, AReadOnlyPicturesFolderGivesTheMessageAndNoFile) {
    // The administrator ignores the folder's missing write permission, so the test cannot fail as
    // intended.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the administrator writes into read-only folders";
    TempFolder pictures;
    ::mkdir(pictures.file("readOnly").c_str(), 0555);
    try {
        host::saveCopy(quarters(4, 4), qt(pictures.file("readOnly")), QDateTime::currentDateTime());
        FAIL() << "saved into a read-only folder";
    } catch (const graphics::Error& failure) {
        // The folder exists, so the failure is creating the file, not the folder.
        EXPECT_EQ(failure.message(), graphics::Message::cannotCreateFile);
    }
    // A failed save leaves no partial file behind.
    EXPECT_TRUE(QDir(qt(pictures.file("readOnly"))).isEmpty());
}

TEST(SaveCopy, TheFolderFollowsTheUsersPicturesFolder) {
    TempFolder config;
    // XDG_PICTURES_DIR names the Pictures folder in the user's configuration.
    writeFile(config.file("user-dirs.dirs"),
              "XDG_PICTURES_DIR=\"" + QByteArray::fromStdString(config.file("Bilder")) + "\"\n");
    // The environment is saved and put back around the one call that reads it.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path()));
    const QString folder = host::copiesFolder();
    qputenv("XDG_CONFIG_HOME", saved);
    // The copies folder is Quarvel inside that Pictures folder.
    EXPECT_EQ(folder, qt(config.file("Bilder/Quarvel")));
}

TEST_F(PictureExchangeHost, SaveCopyTellsWhereTheCopyWent) {
    TempFolder home;
    const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    // HOME and the configuration are moved into a temporary home, so the copy lands in its
    // Pictures folder.
    qputenv("HOME", QByteArray::fromStdString(home.path()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.file(".config")));
    screen->window().menu.find("saveCopyItem")->onChoose();
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told.front().startsWith(
        qt("A copy of the painting is in " + home.file("Pictures/Quarvel/Quarvel "))))
        << told.front().toStdString();
    // One save, one file.
    EXPECT_EQ(QDir(qt(home.file("Pictures/Quarvel"))).entryList(QDir::Files).size(), 1);
}

TEST_F(PictureExchangeHost, CopyPutsThePaintingOnTheClipboardAndPasteTakesItBack) {
    // Paste is disabled from here on while the clipboard holds only text.
    exchange.followClipboard();
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    EXPECT_FALSE(screen->window().menu.find("pasteItem")->enabled);
    screen->painting().replace(quarters(600, 512));
    const Bitmap before = painting();

    screen->window().menu.find("copyItem")->onChoose();
    EXPECT_TRUE(screen->window().menu.find("pasteItem")->enabled);
    // The clipboard's picture equals the painting as it was.
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_TRUE(graphics::samePixels(host::fromQImage(copied), before));

    // A wide PNG on the clipboard, as another program puts it there.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), pngOfOneColour(40, 10, QColor(0, 0, 200)));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(screen->window().menu.find("pasteItem")->enabled);
    app.handle([&] { screen->window().menu.find("pasteItem")->onChoose(); });
    EXPECT_TRUE(services.errors.empty());
    // The 40 by 10 picture fills the 600 width at 15 times, so 150 rows centred in 512: rows 181
    // to 330 blue; row 180 was blue before, so white there shows the old painting is gone.
    EXPECT_EQ(painting().pixel(300, 180), white);
    EXPECT_EQ(painting().pixel(300, 181), blue);
    EXPECT_EQ(painting().pixel(300, 330), blue);
    EXPECT_EQ(painting().pixel(300, 331), white);
    screen->undo();
    // The paste went through undo history, so one undo restores the painting.
    EXPECT_TRUE(graphics::samePixels(painting(), before));
}

// The clipboard is first asked when it matters: until then Paste is offered,
// and chosen with no picture there it does nothing.
TEST_F(PictureExchangeHost, PasteChosenBeforeTheClipboardWasAskedDoesNothingWithoutAPicture) {
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    screen->painting().replace(quarters(600, 512));
    const Bitmap before = painting();
    exchange.followClipboard();
    // Not asked yet, so Paste is offered even with only text there.
    EXPECT_TRUE(screen->window().menu.find("pasteItem")->enabled);

    app.handle([&] { screen->window().menu.find("pasteItem")->onChoose(); });
    EXPECT_TRUE(services.errors.empty());
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(graphics::samePixels(painting(), before));
    // The choice asked the clipboard, found no picture and disabled Paste.
    EXPECT_FALSE(screen->window().menu.find("pasteItem")->enabled);
}

// A menu of the window opening asks the clipboard, so Paste shows as it is.
TEST_F(PictureExchangeHost, AMenuOpeningAsksTheClipboard) {
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    // The window, as parent, deletes the menu.
    auto* menu = new QMenu(&window);
    exchange.followClipboard();
    EXPECT_TRUE(screen->window().menu.find("pasteItem")->enabled);
    // Emitting the signal alone is enough; no menu is shown.
    Q_EMIT menu->aboutToShow();
    EXPECT_FALSE(screen->window().menu.find("pasteItem")->enabled);
}

struct DropCase {
    const char* what;
    const char* file;
    QByteArray bytes;
    // The message expected in services.errors, or empty when the picture is taken.
    const char* message; // empty: taken
};

TEST_F(PictureExchangeHost, DroppedFilesAreTakenOrRefusedWithAMessageChangingNothing) {
    const QByteArray png = pngOfOneColour(2, 2, QColor(0, 0, 200));
    QByteArray damaged = png;
    // Cut to 40 bytes: the start of the file stays, its pixel data is lost.
    damaged.truncate(40);

    const DropCase cases[] = {
        {"damaged: the pixels cut off", "cut.png", damaged,
         "The picture cut.png is damaged or of a kind Quarvel cannot read."},
        {"huge: the header alone says so, nothing is decoded", "huge.bmp",
         bmpHeaderOnly(15000, 15000),
         "The picture huge.bmp is too large: Quarvel takes pictures of at most 100 "
         "megapixels."},
        {"just over the limit", "over.bmp", bmpHeaderOnly(10001, 10000),
         "The picture over.bmp is too large: Quarvel takes pictures of at most 100 "
         "megapixels."},
        {"a tiny picture is taken", "tiny.png", png, ""},
    };
    for (const DropCase& c : cases) {
        services.errors.clear();
        writeFile(folder.file(c.file), c.bytes);
        // Refused drops must leave the revision where it was.
        const std::uint64_t revision = painting().revision();
        drop({folder.file(c.file)});
        if (*c.message != '\0') {
            EXPECT_EQ(services.errors, std::vector<std::string>{c.message}) << c.what;
            EXPECT_EQ(painting().revision(), revision) << c.what << ": the painting is unchanged";
        } else {
            EXPECT_TRUE(entered) << c.what;
            EXPECT_TRUE(services.errors.empty()) << c.what;
            // The 2 by 2 picture is laid on the painting: blue at (300,256), white at (0,0).
            EXPECT_EQ(painting().pixel(300, 256), blue) << c.what;
            EXPECT_EQ(painting().pixel(0, 0), white) << c.what;
            // A taken drop can be undone.
            EXPECT_TRUE(screen->painting().canUndo()) << c.what;
        }
    }
}

TEST_F(PictureExchangeHost, AFileOfNoPictureIsNotAcceptedForDropping) {
    writeFile(folder.file("notes.txt"), "shopping list");
    const std::uint64_t revision = painting().revision();
    drop({folder.file("notes.txt")});
    // A file that is no picture is refused at drag-enter already.
    EXPECT_FALSE(entered);
    EXPECT_EQ(painting().revision(), revision);
}

// Stands in for the desktop's file manager: notes each address it is asked to
// open, and opens it or fails as told.
class FileManager : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public Q_SLOTS:
    // Records each address instead of opening it.
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(PictureExchangeHost, ShowPicturesFolderOpensTheProgramsPictureFolder) {
    FileManager fileManager;
    // file: addresses now go to this object's open slot; the handler is removed straight after the
    // choice.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &fileManager, "open");
    app.handle([&] { screen->window().menu.find("showFolderItem")->onChoose(); });
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(services.errors.empty());
    ASSERT_EQ(fileManager.opened.size(), 1u);
    // The folder opened is the one the exchange was given.
    EXPECT_EQ(fileManager.opened.front(), QUrl::fromLocalFile(qt(folder.path())));
}

class RescueAnnouncement : public ::testing::Test {
protected:
    RescueAnnouncement() {
        // User settings go into a temporary folder for this fixture, and the path is set back in
        // the destructor.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qt(config.path()));
    }
    ~RescueAnnouncement() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString());
    }
    QString announce() { return host::rescueAnnouncement(qt(rescued.path())); }

    TempFolder config;
    TempFolder rescued;
};

TEST_F(RescueAnnouncement, EachCopyIsToldOfOnceAndOnlyOnce) {
    // An empty folder gives an empty text.
    EXPECT_TRUE(announce().isEmpty()) << "no copy, nothing to tell";
    writeFile(rescued.file("LastBMP-20261217-140509.bmp"), "BM");
    const QString first = announce();
    EXPECT_EQ(first, qt("A painting that could not be saved was kept as a rescue copy in the "
                        "folder " +
                        rescued.path()));
    // The first copy's name is remembered, so a second call tells nothing.
    EXPECT_TRUE(announce().isEmpty()) << "told already";

    writeFile(rescued.file("LastBMP-20261218-090000.bmp"), "BM");
    writeFile(rescued.file("LastBMP-20261218-090000-2.bmp"), "BM");
    // Only the two new copies are counted, in the plural form.
    EXPECT_EQ(announce(), qt("2 paintings that could not be saved were kept as rescue copies in "
                             "the folder " +
                             rescued.path()));
    EXPECT_TRUE(announce().isEmpty());

    // Remembered in the program's settings file, in a section of its own.
    QFile settings(qt(config.file("quarvel/quarvel.conf")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    EXPECT_TRUE(text.contains("[rescue]")) << text.toStdString();
    EXPECT_TRUE(text.contains("LastBMP-20261217-140509.bmp")) << text.toStdString();
}

} // namespace

#include "picture_exchange_test.moc"
