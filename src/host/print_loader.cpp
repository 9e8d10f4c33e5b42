// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "host/print_loader.h"

#include "graphics/error.h"
#include "host/print/print_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace host {

namespace {

using graphics::Error;
using graphics::Message;

// Beside the program (a build or a copy in a folder of its own), else where
// the installed program's modules are.
PrintEntry loadPrintEntry() {
    static PrintEntry entry = nullptr;
    if (entry)
        return entry;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QString failure = QStringLiteral("the print module is missing");
    for (const QString& place :
         {programFolder.filePath(QStringLiteral(QUARVEL_PRINT_MODULE)),
          programFolder.filePath(QStringLiteral(QUARVEL_INSTALLED_PRINT_MODULE))}) {
        QLibrary module(place);
        entry = reinterpret_cast<PrintEntry>(module.resolve(printEntryPoint));
        if (entry)
            return entry; // the module stays loaded for the rest of the run
        if (QFile::exists(place))
            failure = module.errorString();
    }
    throw Error(Message::printingNotAvailable, failure.toStdString());
}

} // namespace

void printWithDialog(const QImage& picture, QWidget* parent) {
    if (loadPrintEntry()(&picture, parent) == printFailed)
        throw Error(Message::printingNotAvailable, "the printer did not accept the picture");
}

} // namespace host
