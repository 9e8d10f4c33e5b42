#include "host/every_motion.h"

#include <QCoreApplication>

namespace host {

void deliverEveryMotion() {
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

} // namespace host
