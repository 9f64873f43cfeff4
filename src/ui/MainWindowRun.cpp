// The run's controls: the start button that stops, Esc, and the busy state.
#include "ui/MainWindow.h"

#include "ui/Dialogs.h"
#include "ui/FilesAtOnceChoice.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace orvelle {

void MainWindow::startStampingClicked() {
    if (m_run->isRunning()) {
        // The second click of a double-click that started the run does not stop it.
        if (!m_sinceStartClick.isValid() ||
            m_sinceStartClick.elapsed() >= QApplication::doubleClickInterval())
            stopStamping();
        return;
    }
    m_sinceStartClick.start();
    offerToCreateOutputFolder();
    RunSnapshot snapshot = m_host.snapshot();
    if (!chooseFilesToStamp(snapshot))
        return;
    QStringList paths;
    paths.reserve(snapshot.files.size());
    for (const QueuedFile& file : std::as_const(snapshot.files))
        paths.append(file.path);
    m_run->setJobs(m_filesAtOnce->jobsFor(paths));
    m_run->start(snapshot);
}

void MainWindow::stopStamping() {
    if (m_run->isRunning())
        m_run->requestStop();
}

void MainWindow::showRunBusy(bool busy) {
    // The run raises its busy state once per file; it holds one count however often.
    if (busy != m_runHoldsBusy) {
        m_runHoldsBusy = busy;
        holdBusy(busy);
        showRunButton(busy);
        if (!busy)
            m_batchLine->clear();
    }
}

void MainWindow::showRunButton(bool running) {
    m_startStampingButton->setText(running ? QStringLiteral("&Stop Stamping")
                                           : QStringLiteral("&Start Stamping"));
    m_startStampingButton->setAccessibleName(running ? QStringLiteral("Stop Stamping")
                                                     : QStringLiteral("Start Stamping"));
    m_startStampingButton->setToolTip(
        running ? QStringLiteral("Stops the run; the file being stamped is left unwritten (Esc)")
                : QStringLiteral("Stamps every video of the list, one after the other"));
}

void MainWindow::showFolder(const QString& folder) {
    if (!m_dialogs.openFolder(folder))
        showMessage(QStringLiteral("No file manager could open the folder %1.").arg(folder));
}

} // namespace orvelle
