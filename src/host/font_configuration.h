// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace host {

// Reads the system's font configuration (fontconfig's files and font cache).
// Qt reads it the first time it measures text, as the main window is first
// shown, and it takes a good part of the start-up; fontconfig keeps it for the
// whole process, so the program reads it before, on another thread, while Qt
// starts. Safe on any thread.
void readFontConfiguration();

} // namespace host
