// The program entry: the Qt application, the main window class and its host.

#include "app/main_screen.h"
#include "app/program.h"
#include "graphics/colour.h"
#include "graphics/error.h"
#include "host/about/about_box.h"
#include "host/app_icon.h"
#include "host/client_picture.h"
#include "host/every_motion.h"
#include "host/first_frame.h"
#include "host/font_configuration.h"
#include "host/host_services.h"
#include "host/main_window.h"
#include "host/session_end.h"
#include "host/single_instance.h"
#include "host/window_placement.h"
#include "storage/picture_folder.h"
#include "storage/stale_temporaries.h"
#include "ui/application.h"
#include "ui/router.h"

#include <QApplication>
#include <QPalette>
#include <cstdio>
#include <exception>
#include <functional>
#include <future>
#include <malloc.h>
#include <memory>
#include <thread>

namespace {

// Window backgrounds, strips and width previews take the desktop's own
// button face.
graphics::Rgb desktopButtonFace() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    return {static_cast<std::uint8_t>(face.red()), static_cast<std::uint8_t>(face.green()),
            static_cast<std::uint8_t>(face.blue())};
}

// The main screen, started, and its client area rendered: the program's own
// start-up work, which needs no Qt.
struct Prepared {
    std::unique_ptr<app::MainScreen> mainScreen;
    // A failing start-up step, reported at the event loop like any other.
    std::exception_ptr startFailure;
    graphics::Bitmap client;
    // The button face the previews and the client area were drawn with.
    graphics::Rgb face;
};

Prepared prepare(ui::Application& application, const storage::FolderSource& pictures) {
    Prepared p;
    p.face = graphics::buttonFace();
    p.mainScreen = std::make_unique<app::MainScreen>(application, pictures);
    // A failing step ends the start-up sequence; the window opens all the same.
    try {
        p.mainScreen->start();
    } catch (...) {
        p.startFailure = std::current_exception();
    }
    p.client = host::renderClientArea(p.mainScreen->window());
    return p;
}

// Waits for a thread as it goes.
class JoinOnExit {
public:
    explicit JoinOnExit(std::jthread& thread) : thread_(thread) {}
    ~JoinOnExit() {
        if (thread_.joinable())
            thread_.join();
    }
    JoinOnExit(const JoinOnExit&) = delete;
    JoinOnExit& operator=(const JoinOnExit&) = delete;

private:
    std::jthread& thread_;
};

// The pictures' folder, or empty when the system cannot tell (every file
// operation then reports it on its own).
std::string folderIfKnown(const storage::FolderSource& pictures) {
    try {
        return pictures();
    } catch (const graphics::Error&) {
        return {};
    }
}

// At the end of a session no message box can wait for an OK: the message goes
// where the session keeps the program's output.
void announce(const std::string& message) {
    std::fprintf(stderr, "Quarvel: %s\n", graphics::reportText(message).c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    // One heap for all threads, ours and Qt's: a heap of each thread's own
    // would add its unused remainder to the program's memory.
    mallopt(M_ARENA_MAX, 1);
    host::HostServices services;
    ui::Application application(services);
    const storage::FolderSource pictures = storage::pictureFolder();
    // Our own start-up work runs on the other processor while Qt starts on
    // this one. It assumes the usual button face; the desktop's is known once
    // Qt has started. Then the same thread reads the font configuration, which
    // Qt needs when the window is first shown.
    std::promise<Prepared> preparation;
    std::future<Prepared> preparing = preparation.get_future();
    std::jthread early([&] {
        try {
            preparation.set_value(prepare(application, pictures));
        } catch (...) {
            preparation.set_exception(std::current_exception());
        }
        host::readFontConfiguration();
    });

    QApplication qtApplication(argc, argv);
    // Qt takes the font configuration down as it ends: not while the thread
    // is still reading it, whichever way main() ends.
    const JoinOnExit joinEarly(early);
    host::deliverEveryMotion();
    QApplication::setApplicationName(QString::fromUtf8(app::program::name));
    // The task bar finds our name and icon through the desktop file. No display
    // name is set: Qt would append it to the title bar's name and version.
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvel"));
    // One program per folder: a second start brings the first to the front.
    const std::string folder = folderIfKnown(pictures);
    host::SingleInstance singleInstance(QString::fromStdString(folder));
    if (singleInstance.anotherIsRunning())
        return 0;
    storage::removeStaleTemporaries(folder);

    Prepared prepared = preparing.get();
    const graphics::Rgb face = desktopButtonFace();
    if (face != prepared.face) {
        // Drawn with another face: made again, here, with the desktop's.
        graphics::setButtonFace(face);
        prepared = prepare(application, pictures);
    }
    app::MainScreen& mainScreen = *prepared.mainScreen;
    application.handle([&] {
        if (prepared.startFailure)
            std::rethrow_exception(prepared.startFailure);
    });

    ui::PointerRouter router(mainScreen.window(), application);
    host::MainWindow window(
        mainScreen.window(), application, router, [&] { return mainScreen.closeRequested(); },
        std::move(prepared.client));
    services.setMainWindow(window);
    // One box for the run, made at its first showing: most runs never show
    // it, and making it costs start-up time and memory (fonts, picture). It
    // centres over the main window where the window system lets it; on
    // Wayland the compositor places it.
    std::unique_ptr<app::AboutBox> aboutBox;
    mainScreen.showAboutBox = [&aboutBox, &window] {
        if (!aboutBox)
            aboutBox =
                std::make_unique<app::AboutBox>(host::windowsCanBePlaced() ? &window : nullptr);
        aboutBox->showBox();
    };
    singleInstance.onActivationRequest([&window] { host::bringToFront(window); });
    host::SessionEnd sessionEnd([&] {
        if (const auto message = mainScreen.programEnding())
            announce(*message);
    });

    // Qt does not read the font configuration twice.
    early.join();
    window.show();
    // Decoding the icon's pictures takes a good part of the start-up: the
    // window's first frame comes first, the icon follows at once.
    host::afterFirstFrame(window.client(),
                          [] { QApplication::setWindowIcon(host::applicationIcon()); });
    return QApplication::exec();
}
