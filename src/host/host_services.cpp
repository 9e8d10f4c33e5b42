// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/host_services.h"
#include "app/program.h"

#include "host/cursor_shape.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>

namespace host {

void HostServices::setMainWindow(QWidget& window) {
    mainWindow_ = &window;
    mainWindowShown_ = window.isVisible();
    if (!mainWindowShown_)
        window.installEventFilter(this);
}

bool HostServices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainWindow_ && event->type() == QEvent::Show) {
        mainWindowShown_ = true;
        mainWindow_->removeEventFilter(this);
        // Once the window is on screen, so the box has something to stand on.
        QTimer::singleShot(0, this, [this] { showWaitingMessages(); });
    }
    return QObject::eventFilter(watched, event);
}

void HostServices::showError(const std::string& text) {
    waiting_.push_back(QString::fromStdString(text));
    if (mainWindowShown_ && !showingMessage_)
        showWaitingMessages();
}

void HostServices::showWaitingMessages() {
    // One box after another, in the order told: a message told while a box
    // is open (its event loop runs) waits for it to close.
    showingMessage_ = true;
    while (!waiting_.empty()) {
        const QString message = waiting_.front();
        waiting_.erase(waiting_.begin());
        showMessage(message);
    }
    showingMessage_ = false;
}

void HostServices::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(app::program::name), text,
                    QMessageBox::Ok, mainWindow_);
    // File paths in messages may hold characters that rich text would eat.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void HostServices::setApplicationCursor(ui::Cursor cursor) {
    if (cursor == ui::Cursor::Default) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor shape(cursorShape(cursor));
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
}

bool HostServices::confirm(const std::string& question) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(app::program::name),
                    QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No,
                    mainWindowShown_ ? mainWindow_ : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void HostServices::closeMainWindow() {
    if (mainWindow_)
        mainWindow_->close();
}

} // namespace host
