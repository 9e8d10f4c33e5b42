// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "host/about/see_through_picture.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace app {

// The About box: the program's picture, its name and version, the maker's
// notice, the licence and a line of praise. One box lives for the whole run.
// It is shown modeless, as a window of its own beside the main window, and
// every way of closing it (OK, Enter, the close box, the window menu, Alt+F4)
// only hides it.
class AboutBox final : public QDialog {
public:
    // `mainWindow` is only what the box centres over at its first showing.
    explicit AboutBox(QWidget* mainWindow);

    // Shows the box in front and active and returns at once. The first showing
    // centres it over the main window; later ones leave it where it was.
    void showBox();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void start();
    void hideBox();
    void centreOverMainWindow();

    QPointer<QWidget> mainWindow_;
    bool shownBefore_ = false;

public:
    // The controls, in the order the box creates them.
    QFrame* panel = nullptr;
    SeeThroughPicture* programIcon = nullptr;
    QLabel* productName = nullptr;
    QLabel* copyright = nullptr;
    QLabel* licence = nullptr;
    QLabel* comments = nullptr;
    QPushButton* okButton = nullptr;
};

} // namespace app
