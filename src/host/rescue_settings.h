// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

namespace host {

// The rescue copies the user has been told of, by file name: the [rescue]
// section of the program's settings ($XDG_CONFIG_HOME/quarvel/quarvel.conf).
QStringList announcedRescueCopies();
void rememberAnnouncedRescueCopies(const QStringList& names);

} // namespace host
