#include "engine/BatchHost.h"

#include <QCoreApplication>

namespace orvelle {

void BatchHost::processEvents() {
    QCoreApplication::processEvents();
}

void BatchHost::announceCommand(const QString&) {}

} // namespace orvelle
