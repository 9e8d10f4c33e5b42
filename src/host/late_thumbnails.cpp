// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/late_thumbnails.h"

#include <QTimer>

namespace host {

namespace {

// Often enough to show them within a frame of being read, and a look costs
// nothing: the reading thread runs meanwhile.
constexpr int lookEveryMs = 4;

} // namespace

void showThumbnailsWhenRead(QObject& owner, app::MainScreen& screen) {
    auto* timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &screen] {
        if (!screen.thumbnailsRead())
            return;
        timer->stop();
        timer->deleteLater();
        screen.reportStartUp(screen.finishStart());
    });
    timer->start(lookEveryMs);
}

} // namespace host
