// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>

namespace host {

// A short message of the program's that is no failure (where a copy went, a
// rescue copy kept): the program's name as title, an information icon, OK.
void showInformation(QWidget* parent, const QString& text);

} // namespace host
