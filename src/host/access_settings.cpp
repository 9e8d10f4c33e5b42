// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/access_settings.h"

#include "graphics/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace host {

namespace {

// The keys, in the [access] section.
const QString dwellKey = QStringLiteral("access/dwell");
const QString dwellTimeKey = QStringLiteral("access/dwellTime");
const QString clickToDrawKey = QStringLiteral("access/clickToDraw");
const QString keysKey = QStringLiteral("access/keysMovePointer");

// A switch as the file holds it; nothing when it is neither on nor off.
std::optional<bool> switchValue(const QVariant& value) {
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<std::chrono::milliseconds> dwellTimeValue(const QVariant& value) {
    bool number = false;
    const double seconds = value.toString().trimmed().toDouble(&number);
    if (!number || !std::isfinite(seconds))
        return std::nullopt;
    const std::chrono::milliseconds time{std::lround(seconds * 1000)};
    if (time < app::shortestDwellTime || time > app::longestDwellTime)
        return std::nullopt;
    return time;
}

// The modes the settings hold over `modes`, key by key; nothing when a key
// holds what it cannot.
std::optional<app::AccessModes> readModes(const QSettings& settings, app::AccessModes modes) {
    struct SwitchRow {
        const QString& key;
        bool app::AccessModes::*mode;
    };
    const SwitchRow switches[] = {{dwellKey, &app::AccessModes::dwell},
                                  {clickToDrawKey, &app::AccessModes::clickToDraw},
                                  {keysKey, &app::AccessModes::keysMovePointer}};
    for (const SwitchRow& row : switches) {
        if (!settings.contains(row.key))
            continue;
        const std::optional<bool> on = switchValue(settings.value(row.key));
        if (!on)
            return std::nullopt;
        modes.*row.mode = *on;
    }
    if (settings.contains(dwellTimeKey)) {
        const auto time = dwellTimeValue(settings.value(dwellTimeKey));
        if (!time)
            return std::nullopt;
        modes.dwellTime = *time;
    }
    return modes;
}

bool readable(const QSettings& settings) {
    const QFileInfo file(settings.fileName());
    return settings.status() == QSettings::NoError && (!file.exists() || file.isReadable());
}

// Qt's own name for an INI file ends in ".ini": the program's is named here.
const QString fileInFolder = QStringLiteral("/quarvel/quarvel.conf");

QString userFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + fileInFolder;
}

// The system-wide defaults: the folders of $XDG_CONFIG_DIRS, the first
// overriding the others key by key; the usual modes where none can be read.
app::AccessModes systemModes() {
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first is the user's own folder.
    folders.removeFirst();
    app::AccessModes modes;
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        const QSettings system(*folder + fileInFolder, QSettings::IniFormat);
        if (readable(system))
            modes = readModes(system, modes).value_or(modes);
    }
    return modes;
}

} // namespace

AccessSettings readAccessSettings() {
    const app::AccessModes defaults = systemModes();
    const QSettings user(userFile(), QSettings::IniFormat);
    if (readable(user))
        if (const auto modes = readModes(user, defaults))
            return {*modes, std::nullopt};
    return {defaults, "The settings file " + user.fileName().toStdString() +
                          " could not be read. Quarvel keeps it as it is and starts with the usual "
                          "Access choices until one of them changes"};
}

void writeAccessSettings(const app::AccessModes& modes) {
    QSettings user(userFile(), QSettings::IniFormat);
    // What a damaged file holds is not merged in: it is replaced.
    if (!readable(user)) {
        QFile::remove(user.fileName());
        user.sync();
    }
    user.setValue(dwellKey, modes.dwell);
    user.setValue(dwellTimeKey, std::chrono::duration<double>(modes.dwellTime).count());
    user.setValue(clickToDrawKey, modes.clickToDraw);
    user.setValue(keysKey, modes.keysMovePointer);
    user.sync();
    if (user.status() != QSettings::NoError)
        throw graphics::Error(graphics::Message::cannotCreateFile, user.fileName().toStdString());
}

} // namespace host
