// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QImage;
class QWidget;

namespace host {

// What the print module's entry point gives back.
enum PrintOutcome : int { printDone, printCancelled, printFailed };

// The entry point's name and type: shows the desktop's print dialog over
// `parent` and prints the picture as the dialog says.
inline constexpr const char* printEntryPoint = "quarvelPrint";
using PrintEntry = int (*)(const QImage* picture, QWidget* parent);

} // namespace host
