// The run as the window shows it: the start button that stops, each file's status in the
// list, the line below the bar, and the message at the end.
#include "ui/MainWindow.h"

#include "ui/Dialogs.h"
#include "ui/RunStatusText.h"
#include "ui/VideoListView.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace orvelle {

void MainWindow::startStampingClicked() {
    if (m_run.isRunning()) {
        // The second click of a double-click that started the run does not stop it.
        if (!m_sinceStartClick.isValid() ||
            m_sinceStartClick.elapsed() >= QApplication::doubleClickInterval())
            stopStamping();
        return;
    }
    m_sinceStartClick.start();
    m_run.start();
}

void MainWindow::stopStamping() {
    if (m_run.isRunning())
        m_run.requestStop();
}

void MainWindow::setBusy(bool busy) {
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

void MainWindow::filesWaiting(const QList<quint64>& keys) {
    m_runView = RunView();
    m_runView.files = int(keys.size());
    m_runView.clock.start();
    m_videoList.clearStatuses();
    m_videoList.setStatuses(keys, fileStatusText(FileStatus::Waiting));
}

void MainWindow::fileStarted(quint64 key) {
    ++m_runView.started;
    m_runView.fileDone = 0;
    m_videoList.setStatus(key, fileStatusText(FileStatus::Stamping));
    showBatchLine();
}

void MainWindow::fileProgress(quint64 key, double fraction, std::optional<double> secondsLeft) {
    m_runView.fileDone = fraction;
    m_videoList.setStatus(key, fileStatusText(FileStatus::Stamping, {}, fraction, secondsLeft));
    showBatchLine();
}

void MainWindow::fileNotes(quint64 key, const QStringList& notes) {
    m_fileNotes.insert(key, notes);
}

void MainWindow::fileFinished(quint64 key, FileStatus status, const QString& detail) {
    QStringList details = {fileStatusDetail(status, detail)};
    details += m_fileNotes.take(key);
    m_videoList.setStatus(key, fileStatusText(status, detail), details.join(QLatin1Char('\n')));
    switch (status) {
    case FileStatus::Stamped:
    case FileStatus::Renamed:
        ++m_runView.stamped;
        if (m_runView.outputFolder.isEmpty())
            m_runView.outputFolder = QFileInfo(detail).absolutePath();
        break;
    case FileStatus::Failed:
        ++m_runView.failed;
        break;
    case FileStatus::Skipped:
        ++m_runView.skipped;
        break;
    default:
        break;
    }
}

void MainWindow::showBatchLine() {
    m_batchLine->setText(batchLineText(m_runView.started, m_runView.files, m_runView.fileDone,
                                       m_runView.clock.elapsed() / 1000.0));
}

void MainWindow::showDoneMessage(const QString& text, const BatchResult& result) {
    if (m_closing)
        return;
    const RunView& run = m_runView;
    QString counts =
        result.stopped ? QStringLiteral("%1 stamped before the stop, %2 failed, %3 not stamped.")
                             .arg(run.stamped)
                             .arg(run.failed)
                             .arg(run.files - run.stamped - run.failed - run.skipped)
                       : QStringLiteral("%1 stamped, %2 failed.").arg(run.stamped).arg(run.failed);
    if (run.skipped > 0)
        counts.insert(counts.size() - 1, QStringLiteral(", %1 skipped").arg(run.skipped));
    // "Done." stays the first line; what the run found follows it.
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.insert(1, counts);
    const QString message = lines.join(QLatin1Char('\n'));
    if (run.outputFolder.isEmpty()) {
        showMessage(message);
        return;
    }
    if (m_dialogs.messageWithAction(m_applicationTitle, message,
                                    QStringLiteral("&Open Output Folder")))
        showFolder(run.outputFolder);
}

void MainWindow::showFolder(const QString& folder) {
    if (!m_dialogs.openFolder(folder))
        showMessage(QStringLiteral("No file manager could open the folder %1.").arg(folder));
}

} // namespace orvelle
