#pragma once

#include "ui/application.h"
#include "ui/menu.h"

#include <QMenuBar>

namespace host {

// A menu bar for the top-level items of `root`: an item with sub-items opens a
// menu, one without acts at once from the bar. Choosing an item runs its
// onChoose as a handler of `app`, so a failure is reported. The tree must
// outlive the bar.
QMenuBar* buildMenuBar(const ui::MenuItem& root, ui::Application& app, QWidget* parent);

// Brings the bar's items up to date with the tree's enabled states.
void refreshMenuBar(QMenuBar& bar, const ui::MenuItem& root);

} // namespace host
