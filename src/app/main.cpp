// The program entry: the Qt application, the main window class and its host.

#include "app/about/about_box.h"
#include "app/main_form.h"
#include "host/app_icon.h"
#include "host/first_frame.h"
#include "host/host_services.h"
#include "host/main_window.h"
#include "host/session_end.h"
#include "toolkit/application.h"
#include "toolkit/colour.h"
#include "toolkit/files.h"
#include "toolkit/router.h"

#include <QApplication>
#include <QPalette>
#include <memory>

namespace {

// Window backgrounds and strips take the desktop's own button face.
void takeButtonFaceFromDesktop() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    toolkit::setButtonFace({static_cast<std::uint8_t>(face.red()),
                            static_cast<std::uint8_t>(face.green()),
                            static_cast<std::uint8_t>(face.blue())});
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(toolkit::Application::title));
    // The task bar finds our name and icon through the desktop file. No display
    // name is set: Qt would append it to the title bar's "Quarvel 1.0".
    QGuiApplication::setDesktopFileName(QStringLiteral("quarvel"));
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
    // One box for the run, made at its first showing: most runs never show
    // it, and making it costs start-up time and memory (fonts, picture).
    std::unique_ptr<app::TAboutBox> aboutBox;
    mainForm.showAboutBox = [&aboutBox, &window] {
        if (!aboutBox)
            aboutBox = std::make_unique<app::TAboutBox>(&window);
        aboutBox->showBox();
    };
    host::SessionEnd sessionEnd(window);

    window.show();
    // Decoding the icon's pictures takes a good part of the start-up: the
    // window's first frame comes first, the icon follows at once.
    host::afterFirstFrame(window.client(),
                          [] { QApplication::setWindowIcon(host::applicationIcon()); });
    return QApplication::exec();
}
