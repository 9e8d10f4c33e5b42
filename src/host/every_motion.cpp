// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/every_motion.h"

#include <QCoreApplication>

namespace host {

void deliverEveryMotion() {
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

} // namespace host
