// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/about/about_box.h"
#include "app/program.h"

#include "host/about/centring.h"

#include <QApplication>
#include <QKeyEvent>

namespace app {

namespace {

constexpr int clientWidth = 298;
constexpr int clientHeight = 213;
constexpr int boxFontPixels = 11;
constexpr int productNameFontPixels = 16;

// A groove: a lowered outer line around a raised inner one.
QFrame* createPanel(QWidget* box) {
    auto* panel = new QFrame(box);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    panel->setGeometry(8, 8, 281, 161);
    return panel;
}

SeeThroughPicture* createProgramIcon(QWidget* panel) {
    auto* picture = new SeeThroughPicture(QImage(QStringLiteral(":/quarvel/about.bmp")), panel);
    picture->setGeometry(8, 8, 65, 57);
    return picture;
}

// Labels take the size of their text at their place.
QLabel* createLabel(QWidget* panel, const QString& text, QPoint place) {
    auto* label = new QLabel(text, panel);
    label->move(place);
    label->adjustSize();
    return label;
}

QLabel* createProductName(QWidget* panel) {
    QLabel* label = createLabel(panel, QString::fromUtf8(app::program::nameAndVersion), {88, 32});
    QFont font = label->font();
    font.setPixelSize(productNameFontPixels);
    font.setBold(true);
    label->setFont(font);
    label->adjustSize();
    return label;
}

// Keeps its width and wraps onto further lines when the text needs them.
QLabel* createComments(QWidget* panel) {
    QLabel* label = createLabel(panel, QStringLiteral("Your kids will love it!"), {8, 112});
    label->setWordWrap(true);
    constexpr int width = 95;
    label->resize(width, label->heightForWidth(width));
    return label;
}

QPushButton* createOkButton(QWidget* box) {
    auto* button = new QPushButton(QStringLiteral("OK"), box);
    button->setGeometry(111, 180, 75, 25);
    button->setDefault(true);
    return button;
}

// The desktop's own font family at the box's pixel height, and the button
// face as background, like the main window.
void takeDesktopLook(QWidget* box) {
    QFont font = QApplication::font();
    font.setPixelSize(boxFontPixels);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    box->setPalette(palette);
}

} // namespace

AboutBox::AboutBox(QWidget* mainWindow)
    // No parent: the box is a window of its own, so clicking the main window
    // brings that in front of it.
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(clientWidth, clientHeight);
    // Before the labels, which take their size from the font.
    takeDesktopLook(this);
    panel = createPanel(this);
    programIcon = createProgramIcon(panel);
    productName = createProductName(panel);
    copyright =
        createLabel(panel, QStringLiteral("Copyright © 2026 the Quarvel developers"), {8, 80});
    licence = createLabel(panel, QStringLiteral("Licence: GNU GPL version 3 or later"), {8, 95});
    comments = createComments(panel);
    okButton = createOkButton(this);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::hideBox);
    // A box left open must not keep the program running once the main window
    // has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    start();
}

void AboutBox::start() {
    // White is the picture's background; its black lines must stay visible.
    programIcon->setSeeThroughColour(Qt::white);
}

void AboutBox::hideBox() {
    close();
}

void AboutBox::showBox() {
    if (!shownBefore_ && mainWindow_)
        centreOverMainWindow();
    shownBefore_ = true;
    show();
    raise();
    activateWindow();
}

void AboutBox::centreOverMainWindow() {
    // The box has not been on screen yet, so its frame is still unknown; the
    // window manager gives it the same title bar and borders as the main window.
    const QRect mainFrame = mainWindow_->frameGeometry();
    const QSize boxFrame = size() + (mainFrame.size() - mainWindow_->size());
    move(centredOver(mainFrame, boxFrame));
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Escape leaves the box open.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace app
