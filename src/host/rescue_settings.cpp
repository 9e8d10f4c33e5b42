#include "host/rescue_settings.h"

#include <QSettings>

namespace host {

namespace {

const QString announcedKey = QStringLiteral("rescue/announced");

QSettings programSettings() {
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quarvel"),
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
