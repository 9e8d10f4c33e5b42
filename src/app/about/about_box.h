#pragma once

#include "app/about/see_through_picture.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace app {

// The About box: the program's picture, its name and version, the maker's
// notice and a line of praise. One box lives for the whole run. It is shown
// modeless, as a window of its own beside the main window, and every way of
// closing it (OK, Enter, the close box, the window menu, Alt+F4) only hides it.
class TAboutBox final : public QDialog {
public:
    // `mainWindow` is only what the box centres over at its first showing.
    explicit TAboutBox(QWidget* mainWindow);

    // Shows the box in front and active and returns at once. The first showing
    // centres it over the main window; later ones leave it where it was.
    void showBox();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void OKButtonClick();
    void centreOverMainWindow();

    QPointer<QWidget> mainWindow_;
    bool shownBefore_ = false;

public:
    // The controls, in the order the box creates them.
    QFrame* Panel1 = nullptr;
    SeeThroughPicture* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};

} // namespace app
