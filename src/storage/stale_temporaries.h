// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace storage {

// Removes the temporary files that saves of our picture files leave behind when
// the program is killed in the middle of one, and moves a painting that a killed
// swap left parked (TempBMP.bmp) to the rescue folder. Only for the one program of the
// folder, at its start: another program's save in progress would lose its file.
void removeStaleTemporaries(const std::string& programFolder);

} // namespace storage
