/*
 * Default bodies for the host's optional hooks. processEvents lets Qt handle pending events once,
 * the per-file reports do nothing, and showDoneMessage shows the end text unless the run was
 * stopped.
 */
#include "engine/BatchHost.h"

#include "engine/BatchResult.h"

#include <QCoreApplication>

namespace orvelle {

void BatchHost::processEvents() {
    QCoreApplication::processEvents();
}

void BatchHost::announceCommand(const QString&) {}

void BatchHost::filesWaiting(const QList<quint64>&) {}

void BatchHost::fileStarted(quint64) {}

void BatchHost::fileProgress(quint64, double, std::optional<double>) {}

void BatchHost::fileFinished(quint64, FileStatus, const QString&) {}

void BatchHost::fileNotes(quint64, const QStringList&) {}

void BatchHost::showDoneMessage(const QString& text, const BatchResult& result) {
    if (!result.stopped)
        showMessage(text);
}

} // namespace orvelle
