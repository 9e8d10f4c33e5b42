// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

namespace host {

// Qt's menu bar decodes the icon of its overflow button as it is made, and Qt's
// image reader asks every image-format plugin (JPEG, TIFF, WebP and the rest)
// whether it reads that PNG before it uses its own reader: every plugin and its
// libraries would be loaded at each start, for a button that never shows. While
// this lives, no plugin folder is searched; the folders come back as it goes, so
// a picture read later (a paste, a drop) finds every plugin. The style is made
// first, as it may be a plugin of its own.
class PluginFoldersAside {
public:
    PluginFoldersAside();
    ~PluginFoldersAside();
    PluginFoldersAside(const PluginFoldersAside&) = delete;
    PluginFoldersAside& operator=(const PluginFoldersAside&) = delete;

private:
    QStringList folders_;
};

} // namespace host
