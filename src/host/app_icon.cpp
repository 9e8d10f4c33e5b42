// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/app_icon.h"
#include "app/program.h"

namespace host {

QIcon applicationIcon() {
    QIcon icon;
    for (const int size : app::program::iconSizes)
        icon.addFile(QStringLiteral(":/quarvel/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace host
