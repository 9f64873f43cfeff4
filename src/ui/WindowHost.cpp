/*
 * Carries a batch run's reports into the main window. Each observer call either forwards to the
 * window, writes one file's status, progress, notes or encoder messages into the video list by
 * key, or updates the counters behind the batch line and the desktop's progress. filesWaiting
 * resets the run's keys, start count, files at work, time left and output folder, and the calls
 * that follow build on these. showDoneMessage counts the list's statuses only for this run's keys,
 * so entries that kept older marks do not change the totals.
 */
#include "ui/WindowHost.h"

#include "filelist/VideoList.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"
#include "ui/RunStatusText.h"

#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace orvelle {

WindowHost::WindowHost(MainWindow& window)
    : m_window(window), m_list(window.videoList()), m_desktop(window) {}

// Options and files are copied now, but currentOptions and stillQueued read the window and list
// when called, so a run sees later choices and entries removed during it (rowOf gives a negative
// row).
RunSnapshot WindowHost::snapshot() {
    RunSnapshot snapshot;
    snapshot.options = m_window.readOptions();
    for (int row = 0; row < m_list.count(); ++row)
        snapshot.files.append({m_list.keyAt(row), m_list.textAt(row)});
    snapshot.currentOptions = [this] { return m_window.readOptions(); };
    snapshot.stillQueued = [this](quint64 key) { return m_list.rowOf(key) >= 0; };
    return snapshot;
}

void WindowHost::showMessage(const QString& text) {
    m_window.showMessage(text);
}

void WindowHost::setBusy(bool busy) {
    m_window.showRunBusy(busy);
}

void WindowHost::showStampText(const QString& text) {
    m_window.writeStampText(text);
}

void WindowHost::filesWaiting(const QList<quint64>& keys) {
    m_runKeys = QSet<quint64>(keys.cbegin(), keys.cend());
    m_started = 0;
    m_atWork.clear();
    m_secondsLeft.reset();
    m_outputFolder.clear();
    m_list.markWaiting(keys);
    m_desktop.runStarted();
}

void WindowHost::fileStarted(quint64 key) {
    // Each started file takes the next place, counted from 1: the third file to start gets 3 and
    // keeps it while at work.
    m_atWork.insert(key, ++m_started);
    m_list.setStatus(key, FileStatus::Stamping);
    showBatchLine();
}

void WindowHost::fileProgress(quint64 key, double fraction, std::optional<double> secondsLeft) {
    m_list.setProgress(key, fraction, secondsLeft);
}

void WindowHost::encoderMessages(quint64 key, const QByteArray& messages) {
    m_list.setEncoderMessages(key, messages);
}

void WindowHost::fileFinished(quint64 key, FileStatus status, const QString& detail) {
    m_atWork.remove(key);
    m_list.setStatus(key, status, detail);
    // The detail of a stamped file is read as its output path; only the first one's folder is
    // kept.
    if (isStamped(status) && m_outputFolder.isEmpty())
        m_outputFolder = QFileInfo(detail).absolutePath();
}

void WindowHost::fileNotes(quint64 key, const QStringList& notes) {
    m_list.setNotes(key, notes);
}

void WindowHost::batchProgress(double fraction, std::optional<double> secondsLeft) {
    m_secondsLeft = secondsLeft;
    showBatchLine();
    // Finished files are those started and no longer at work: with 10 run keys, 4 started and 1 at
    // work, 3 are finished and 7 are reported left.
    const int finished = m_started - int(m_atWork.size());
    m_desktop.progress(fraction, int(m_runKeys.size()) - finished);
}

void WindowHost::showBatchLine() {
    // Between two files the line keeps naming the last one.
    if (m_atWork.isEmpty())
        return;
    // QMap values come in key order, so the places are sorted to name the files in the order they
    // started.
    QList<int> places = m_atWork.values();
    std::sort(places.begin(), places.end());
    m_window.m_batchLine->setText(batchLineText(places, int(m_runKeys.size()), m_secondsLeft));
}

void WindowHost::showDoneMessage(const QString& text, const BatchResult& result) {
    // A renamed file counts as stamped.
    const int stamped = m_list.countWith(FileStatus::Stamped, m_runKeys) +
                        m_list.countWith(FileStatus::Renamed, m_runKeys);
    const int failed = m_list.countWith(FileStatus::Failed, m_runKeys);
    m_desktop.runEnded(stamped, failed, m_window.isActiveWindow());
    // While the window closes, the desktop still hears of the end, but no message is shown.
    if (m_window.m_closing)
        return;
    const int skipped = m_list.countWith(FileStatus::Skipped, m_runKeys);
    // After a stop, what was neither stamped, failed nor skipped is "not stamped": 10 keys, 4
    // stamped, 1 failed and 2 skipped give 3.
    QString counts = result.stopped
                         ? QStringLiteral("%1 stamped before the stop, %2 failed, %3 not stamped.")
                               .arg(stamped)
                               .arg(failed)
                               .arg(int(m_runKeys.size()) - stamped - failed - skipped)
                         : QStringLiteral("%1 stamped, %2 failed.").arg(stamped).arg(failed);
    // The skipped count goes before the closing full stop, giving for example "4 stamped, 1
    // failed, 2 skipped."
    if (skipped > 0)
        counts.insert(counts.size() - 1, QStringLiteral(", %1 skipped").arg(skipped));
    // "Done." stays the first line; what the run found follows it.
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.insert(1, counts);
    const QString message = lines.join(QLatin1Char('\n'));
    // With no stamped file there is no folder to offer, so the message is plain; otherwise the
    // dialog's button opens the first output folder.
    if (m_outputFolder.isEmpty())
        m_window.showMessage(message);
    else if (m_window.m_dialogs.messageWithAction(m_window.m_applicationTitle, message,
                                                  QStringLiteral("&Open Output Folder")))
        m_window.showFolder(m_outputFolder);
}

} // namespace orvelle
