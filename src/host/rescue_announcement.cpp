// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/rescue_announcement.h"

#include "graphics/error.h"
#include "host/information_box.h"
#include "host/rescue_settings.h"
#include "storage/rescue.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

namespace host {

QString rescueAnnouncement(const QString& folder) {
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    if (copies.isEmpty())
        return {};
    const QStringList announced = announcedRescueCopies();
    qsizetype untold = 0;
    for (const QString& copy : copies)
        untold += announced.contains(copy) ? 0 : 1;
    if (untold == 0)
        return {};
    // Only the copies still there are kept in mind: one removed is not told
    // of again anyway.
    rememberAnnouncedRescueCopies(copies);
    const QString where = QDir::toNativeSeparators(folder);
    if (untold == 1)
        return QStringLiteral("A painting that could not be saved was kept as a rescue copy "
                              "in the folder %1")
            .arg(where);
    return QStringLiteral("%1 paintings that could not be saved were kept as rescue copies "
                          "in the folder %2")
        .arg(untold)
        .arg(where);
}

void tellOfRescueCopies(QWidget& window) {
    QString folder;
    try {
        folder = QString::fromStdString(storage::rescueFolder());
    } catch (const graphics::Error&) {
        return; // no data folder, so no copy was kept there either
    }
    const QString text = rescueAnnouncement(folder);
    if (text.isEmpty())
        return;
    QTimer::singleShot(
        0, &window, [parent = QPointer<QWidget>(&window), text] { showInformation(parent, text); });
}

} // namespace host
