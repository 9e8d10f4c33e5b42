// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "message_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace hosttest {

MessageBoxWatcher::MessageBoxWatcher() {
    // A modal box's exec loop still runs timers, so the ticks reach boxes that are blocking a
    // call.
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeOpenBoxes(); });
    timer_.start(10);
}

void MessageBoxWatcher::closeOpenBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // A hidden box is skipped, so one that is closed but not yet deleted is not noted twice.
        if (!box || !box->isVisible())
            continue;
        seen_.push_back({box->windowTitle(), box->icon(), box->text(), box->textFormat(),
                         box->standardButtons(), box->isModal(), box->parentWidget()});
        // A box with no OK, such as Yes and No, is closed by reject instead.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }
}

} // namespace hosttest
