#include "host/app_icon.h"

namespace host {

QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/quarvel/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace host
