// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/application.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace host {

// What the window system does for the program: the error message box, the
// application-wide pointer shape and closing the main window.
class HostServices final : public QObject, public ui::ApplicationServices {
public:
    HostServices() = default;

    // The window that owns the message boxes and that closeMainWindow closes.
    // Reports made before it is first shown wait until it appears; those made
    // while a box is open wait for it to close.
    void setMainWindow(QWidget& window);

    void showError(const std::string& text) override;
    void setApplicationCursor(ui::Cursor cursor) override;
    void closeMainWindow() override;
    bool confirm(const std::string& question) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMessage(const QString& text);
    void showWaitingMessages();

    QPointer<QWidget> mainWindow_;
    bool mainWindowShown_ = false;
    bool showingMessage_ = false;
    std::vector<QString> waiting_;
};

} // namespace host
