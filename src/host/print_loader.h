// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>

namespace host {

// Prints through the print module, loaded at the first call: the desktop's
// print dialog, then the picture. Cancelling changes nothing. Throws
// graphics::Error(printingNotAvailable) when the module cannot be loaded or
// the printer refuses.
void printWithDialog(const QImage& picture, QWidget* parent);

} // namespace host
