// The program entry: the Qt application, the main window class and its host.

#include "app/about/about_box.h"
#include "app/main_form.h"
#include "host/app_icon.h"
#include "host/host_services.h"
#include "host/main_window.h"
#include "host/session_end.h"
#include "host/single_instance.h"
#include "storage/stale_temporaries.h"
#include "toolkit/application.h"
#include "toolkit/colour.h"
#include "toolkit/error.h"
#include "toolkit/files.h"
#include "toolkit/router.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <cstdio>

namespace {

// Window backgrounds and strips take the desktop's own button face.
void takeButtonFaceFromDesktop() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    toolkit::setButtonFace({static_cast<std::uint8_t>(face.red()),
                            static_cast<std::uint8_t>(face.green()),
                            static_cast<std::uint8_t>(face.blue())});
}

// The program folder, or empty when the system cannot tell (every file
// operation then reports it on its own).
std::string programFolderIfKnown() {
    try {
        return toolkit::files::programFolder();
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
    QApplication::setApplicationName(QString::fromUtf8(toolkit::Application::title));
    // The task bar finds our name and icon through the desktop file. No display
    // name is set: Qt would append it to the title bar's "Quarvel 1.0".
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvel"));
    // One program per folder: a second start brings the first to the front.
    const std::string folder = programFolderIfKnown();
    host::SingleInstance singleInstance(QString::fromStdString(folder));
    if (singleInstance.anotherIsRunning())
        return 0;
    storage::removeStaleTemporaries(folder);
    takeButtonFaceFromDesktop();

    host::HostServices services;
    toolkit::Application application(services);
    app::TMainForm mainForm(application, &toolkit::files::programFolder);
    // A failing step ends the start-up sequence; the window opens all the same.
    application.handle([&] { mainForm.FormCreate(); });

    toolkit::PointerRouter router(mainForm.form(), application);
    host::MainWindow window(mainForm.form(), application, router,
                            [&] { return mainForm.closeRequested(); });
    services.setMainWindow(window);
    // Created hidden once the start-up sequence has run; one box for the run.
    app::TAboutBox aboutBox(&window);
    mainForm.showAboutBox = [&aboutBox] { aboutBox.showBox(); };
    singleInstance.onActivationRequest([&window] { host::bringToFront(window); });
    host::SessionEnd sessionEnd([&] {
        if (const auto message = mainForm.programEnding())
            announce(*message);
    });

    window.show();
    // Decoding the icon's pictures takes a good part of the start-up: the
    // window shows first, the icon follows at once.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(host::applicationIcon()); });
    return QApplication::exec();
}
