// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/rescue_settings.h"

#include <QSettings>

namespace host {

namespace {

const QString announcedKey = QStringLiteral("rescue/announced");

// Qt's native form on Linux is the INI form, in quarvel.conf (its IniFormat
// would name the file quarvel.ini); the folders of $XDG_CONFIG_DIRS give
// defaults.
QSettings programSettings() {
    return {QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quarvel"),
            QStringLiteral("quarvel")};
}

} // namespace

QStringList announcedRescueCopies() {
    return programSettings().value(announcedKey).toStringList();
}

void rememberAnnouncedRescueCopies(const QStringList& names) {
    programSettings().setValue(announcedKey, names);
}

} // namespace host
