// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/plugin_folders.h"

#include <QApplication>

namespace host {

PluginFoldersAside::PluginFoldersAside() {
    QApplication::style();
    folders_ = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
}

PluginFoldersAside::~PluginFoldersAside() {
    QCoreApplication::setLibraryPaths(folders_);
}

} // namespace host
