// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/information_box.h"

#include "app/program.h"

#include <QMessageBox>

namespace host {

void showInformation(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(app::program::name), text,
                    QMessageBox::Ok, parent);
    // File paths may hold characters that rich text would eat.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace host
