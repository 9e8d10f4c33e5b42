// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMessageBox>
#include <QTimer>
#include <vector>

namespace hosttest {

// What a message box showed.
struct SeenMessageBox {
    QString title;
    QMessageBox::Icon icon;
    QString text;
    Qt::TextFormat textFormat;
    QMessageBox::StandardButtons buttons;
    bool modal;
    QWidget* parent;
};

// While it lives, notes and then closes with OK every message box that opens;
// it runs inside the box's own event loop.
class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    const std::vector<SeenMessageBox>& seen() const { return seen_; }

private:
    void closeOpenBoxes();

    QTimer timer_;
    std::vector<SeenMessageBox> seen_;
};

} // namespace hosttest
