// The program entry: the Qt application, the main window class and its host.

#include "app/about/about_box.h"
#include "app/main_screen.h"
#include "host/app_icon.h"
#include "host/every_motion.h"
#include "host/first_frame.h"
#include "host/host_services.h"
#include "host/main_window.h"
#include "host/session_end.h"
#include "host/single_instance.h"
#include "host/window_placement.h"
#include "storage/picture_folder.h"
#include "storage/stale_temporaries.h"
#include "toolkit/application.h"
#include "toolkit/colour.h"
#include "toolkit/error.h"
#include "toolkit/router.h"

#include <QApplication>
#include <QPalette>
#include <cstdio>
#include <memory>

namespace {

// Window backgrounds and strips take the desktop's own button face.
void takeButtonFaceFromDesktop() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    toolkit::setButtonFace({static_cast<std::uint8_t>(face.red()),
                            static_cast<std::uint8_t>(face.green()),
                            static_cast<std::uint8_t>(face.blue())});
}

// The pictures' folder, or empty when the system cannot tell (every file
// operation then reports it on its own).
std::string folderIfKnown(const storage::FolderSource& pictures) {
    try {
        return pictures();
    } catch (const toolkit::Error&) {
        return {};
    }
}

// At the end of a session no message box can wait for an OK: the message goes
// where the session keeps the program's output.
void announce(const std::string& message) {
    std::fprintf(stderr, "Quarvel: %s\n", toolkit::reportText(message).c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    host::deliverEveryMotion();
    QApplication::setApplicationName(QString::fromUtf8(toolkit::Application::title));
    // The task bar finds our name and icon through the desktop file. No display
    // name is set: Qt would append it to the title bar's "Quarvel 1.0".
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvel"));
    // One program per folder: a second start brings the first to the front.
    const storage::FolderSource pictures = storage::pictureFolder();
    const std::string folder = folderIfKnown(pictures);
    host::SingleInstance singleInstance(QString::fromStdString(folder));
    if (singleInstance.anotherIsRunning())
        return 0;
    storage::removeStaleTemporaries(folder);
    takeButtonFaceFromDesktop();

    host::HostServices services;
    toolkit::Application application(services);
    app::MainScreen mainScreen(application, pictures);
    // A failing step ends the start-up sequence; the window opens all the same.
    application.handle([&] { mainScreen.start(); });

    toolkit::PointerRouter router(mainScreen.window(), application);
    host::MainWindow window(mainScreen.window(), application, router,
                            [&] { return mainScreen.closeRequested(); });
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

    window.show();
    // Decoding the icon's pictures takes a good part of the start-up: the
    // window's first frame comes first, the icon follows at once.
    host::afterFirstFrame(window.client(),
                          [] { QApplication::setWindowIcon(host::applicationIcon()); });
    return QApplication::exec();
}
