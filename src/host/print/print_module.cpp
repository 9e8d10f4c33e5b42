// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Printing, built apart from the program and loaded at the first Print...:
// Qt's print support costs start-up time and memory that most runs never use.

#include "host/print/print_module.h"
#include "host/print/picture_printing.h"

#include <QPrintDialog>

extern "C" Q_DECL_EXPORT int quarvelPrint(const QImage* picture, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Quarvel"));
    printer.setPageOrientation(host::orientationFor(picture->size()));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return host::printCancelled;
    return host::printPicture(printer, *picture) ? host::printDone : host::printFailed;
}
