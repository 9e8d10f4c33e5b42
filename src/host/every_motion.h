// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace host {

// Has Qt deliver every pointer and touch motion on its own. By default Qt
// keeps only the last of the motions waiting in its queue, and a stroke drawn
// while the program was busy loses its corners. Call after QApplication is
// made: the X11 platform plugin turns that merging on as it starts.
void deliverEveryMotion();

} // namespace host
