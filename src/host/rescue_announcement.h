// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>

namespace host {

// The message telling of rescue copies in `folder` that the user has not been
// told of yet, or an empty text. Each copy is told of once: the copies found
// are remembered in the settings as told.
QString rescueAnnouncement(const QString& folder);

// Tells of the untold rescue copies in the user's data folder, over `window`,
// in the next pass of the event loop.
void tellOfRescueCopies(QWidget& window);

} // namespace host
