/*
 * Connects the Start/Stop button to a BatchRun it owns and, as that run's observer, turns each
 * event into the list's file statuses, the bar's caption, the line under it and the desktop's
 * progress. A click builds a snapshot of the list's keys and paths, lets Sources.prepare trim or
 * cancel it, picks a job count from the paths left and starts the run. filesWaiting resets the
 * per-run state that fileStarted, fileFinished and batchProgress then update. showDoneMessage
 * reads that state to count the list's statuses. m_closing, set by stopForClose, silences that end
 * message.
 */
#include "ui/run/RunPanel.h"

#include "filelist/VideoList.h"
#include "platform/PathHelpers.h"
#include "ui/BusyState.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ElidedLabel.h"
#include "ui/FilesAtOnceChoice.h"
#include "ui/RunStatusText.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace orvelle {

// The panel is passed to the run as its observer along with the bar. The button starts with its
// Start wording, and its clicks go to startStampingClicked.
RunPanel::RunPanel(VideoList& list, Sources sources, SettingsStore& settings, Dialogs& dialogs,
                   ErrorReporter& reporter, BusyState& busy, const QString& title, QWidget& window)
    : m_list(list), m_sources(std::move(sources)), m_dialogs(dialogs), m_busy(busy), m_title(title),
      m_window(window), m_startButton(button("PushButton2", QStringLiteral("&Start Stamping"))),
      m_filesAtOnce(new FilesAtOnceChoice(settings)),
      m_bar(named<CaptionedProgressBar>("ProgressBar1")),
      m_batchLine(named<ElidedLabel>("BatchLine")),
      m_run(std::make_unique<BatchRun>(*this, *m_bar, reporter)), m_desktop(window) {
    describe({
        {m_bar, "Progress", "How far the run has come"},
        {m_batchLine, "Files and time left",
         "Which file is being stamped and about how long the rest takes"},
    });
    showRunButton(false);
    connect(m_startButton, &QPushButton::clicked, this, &RunPanel::startStampingClicked);
}

RunPanel::~RunPanel() = default;

void RunPanel::startStampingClicked() {
    // A timer that was never started, as for a run not begun by a click, lets the click stop the
    // run at once.
    if (m_run->isRunning()) {
        // The second click of a double-click that started the run does not stop it.
        if (!m_sinceStartClick.isValid() ||
            m_sinceStartClick.elapsed() >= QApplication::doubleClickInterval())
            stopStamping();
        return;
    }
    // Timing starts before prepare, so any question prepare asks also counts against the
    // double-click interval.
    m_sinceStartClick.start();
    RunSnapshot run = snapshot();
    // prepare may drop files from run.files or cancel. A false answer leaves nothing started.
    if (!m_sources.prepare(run))
        return;
    // The job count is chosen from the paths that are left after prepare, not from the whole list.
    QStringList paths;
    paths.reserve(run.files.size());
    for (const QueuedFile& file : std::as_const(run.files))
        paths.append(file.path);
    m_run->setJobs(m_filesAtOnce->jobsFor(paths));
    m_run->start(run);
}

// requestStop is called only while a run goes on, so stopping an idle panel does nothing.
void RunPanel::stopStamping() {
    if (m_run->isRunning())
        m_run->requestStop();
}

// With no run going on, the window may close without a question. Otherwise the user's answer
// decides.
bool RunPanel::mayClose() {
    return !m_run->isRunning() ||
           m_dialogs.askBetween(m_title, QStringLiteral("Stop stamping and close?"),
                                QStringLiteral("Stop and close"), QStringLiteral("Keep stamping"));
}

void RunPanel::stopForClose() {
    // Closing first, then the stop: a run whose files end at once (an inspection is abandoned,
    // not waited for) ends within the stop and must already know to say nothing. The question
    // before held nothing up: an encoder that ended while it was open has had its result
    // checked and put in place already.
    m_closing = true;
    stopStamping();
}

// Keys and paths are read row by row in the list's order. stillQueued asks rowOf at the moment it
// is called, so the run can later see whether a key has left the list. currentOptions keeps the
// options function itself, so later reads see changed choices.
RunSnapshot RunPanel::snapshot() {
    RunSnapshot snapshot;
    snapshot.options = m_sources.options();
    for (int row = 0; row < m_list.count(); ++row)
        snapshot.files.append({m_list.keyAt(row), m_list.pathAt(row)});
    snapshot.currentOptions = m_sources.options;
    snapshot.stillQueued = [this](quint64 key) { return m_list.rowOf(key) >= 0; };
    return snapshot;
}

// The text, the accessible name and the tooltip all follow the same running flag.
void RunPanel::showRunButton(bool running) {
    m_startButton->setText(running ? QStringLiteral("&Stop Stamping")
                                   : QStringLiteral("&Start Stamping"));
    m_startButton->setAccessibleName(running ? QStringLiteral("Stop Stamping")
                                             : QStringLiteral("Start Stamping"));
    m_startButton->setToolTip(
        running ? QStringLiteral("Stops the run; the file being stamped is left unwritten (Esc)")
                : QStringLiteral("Stamps every video of the list, one after the other"));
}

void RunPanel::showMessage(const QString& text) {
    m_dialogs.message(m_title, text, Dialogs::Icon::None);
}

// On false, the batch line and the bar's caption are cleared, so no file name stays shown once the
// run is idle.
void RunPanel::setBusy(bool busy) {
    m_busy.hold(busy);
    showRunButton(busy);
    if (!busy) {
        m_batchLine->clear();
        m_bar->setShownText({});
    }
}

void RunPanel::showStampText(const QString& text) {
    Q_EMIT stampTextShown(text);
}

// Must come before any fileStarted of the run. It resets the counter that gives files their
// places, and the key set that the end counts and the taskbar's remaining count are taken over.
// Entries outside keys are not marked and keep their older statuses.
void RunPanel::filesWaiting(const QList<quint64>& keys) {
    m_runKeys = QSet<quint64>(keys.cbegin(), keys.cend());
    m_started = 0;
    m_atWork.clear();
    m_secondsLeft.reset();
    m_outputFolder.clear();
    m_list.markWaiting(keys);
    m_desktop.runStarted();
}

// Places count from 1 in start order. The third file started gets place 3, even if the first two
// have already finished.
void RunPanel::fileStarted(quint64 key) {
    m_atWork.insert(key, ++m_started);
    m_list.setStatus(key, FileStatus::Stamping);
    showBatchLine();
}

void RunPanel::fileProgress(quint64 key, double fraction, std::optional<double> secondsLeft) {
    m_list.setProgress(key, fraction, secondsLeft);
}

void RunPanel::encoderMessages(quint64 key, const QByteArray& messages) {
    // The encoder is told to write errors only, so a file it stamped well often has none;
    // "no encoder has run" would then be untrue.
    m_list.setEncoderMessages(key, messages.isEmpty() ? QByteArray("The encoder reported nothing.")
                                                      : messages);
}

// For a stamped status, the detail is read as the written file's path. The folder of the first
// such file is kept for the end message's Open Output Folder.
void RunPanel::fileFinished(quint64 key, FileStatus status, const QString& detail) {
    m_atWork.remove(key);
    m_list.setStatus(key, status, detail);
    if (isStamped(status) && m_outputFolder.isEmpty())
        m_outputFolder = QFileInfo(detail).absolutePath();
}

void RunPanel::fileNotes(quint64 key, const QStringList& notes) {
    m_list.setNotes(key, notes);
}

// The fraction argument is unused; the taskbar takes the bar's value instead.
void RunPanel::batchProgress(double, std::optional<double> secondsLeft) {
    m_secondsLeft = secondsLeft;
    showBatchLine();
    // The run drives the bar; the taskbar shows the bar, so the two never disagree.
    const int finished = m_started - int(m_atWork.size());
    // Files started but no longer at work count as finished. With 10 run keys, 4 started and 2
    // still at work, 2 are finished and the taskbar is told 8 remain. The bar's value is divided
    // by 100 to give the fraction.
    m_desktop.progress(m_bar->value() / 100.0, int(m_runKeys.size()) - finished);
}

// Places are passed sorted, so with files at places 5 and 3 at work, the line gets [3, 5] and the
// run's total.
void RunPanel::showBatchLine() {
    // Between two files the line keeps naming the last one.
    if (m_atWork.isEmpty())
        return;
    QList<int> places = m_atWork.values();
    std::sort(places.begin(), places.end());
    m_batchLine->setText(batchLineText(places, int(m_runKeys.size()), m_secondsLeft));
    // The bar names every file at work, in the order they started.
    QList<quint64> keys = m_atWork.keys();
    std::sort(keys.begin(), keys.end(),
              [this](quint64 a, quint64 b) { return m_atWork.value(a) < m_atWork.value(b); });
    QStringList names;
    // A file whose key no longer has a row in the list is left out of the caption.
    for (const quint64 key : std::as_const(keys))
        if (const int row = m_list.rowOf(key); row >= 0)
            names.append(FileNameOf(m_list.pathAt(row)));
    m_bar->setShownText(QStringLiteral("Processing: ") + names.join(QStringLiteral(", ")));
}

// Counts are taken from the list's statuses over this run's keys only, and both Stamped and
// Renamed count as stamped. The desktop hears of the end even while the window is closing, since
// that call comes before the m_closing return.
void RunPanel::showDoneMessage(const QString& text, const BatchResult& result) {
    const int stamped = m_list.countWith(FileStatus::Stamped, m_runKeys) +
                        m_list.countWith(FileStatus::Renamed, m_runKeys);
    const int failed = m_list.countWith(FileStatus::Failed, m_runKeys);
    m_desktop.runEnded(stamped, failed, m_window.isActiveWindow());
    if (m_closing)
        return;
    const int skipped = m_list.countWith(FileStatus::Skipped, m_runKeys);
    // Not stamped is whatever remains of the run's keys: 10 keys with 4 stamped, 1 failed and 2
    // skipped leave 3.
    QString counts = result.stopped
                         ? QStringLiteral("%1 stamped before the stop, %2 failed, %3 not stamped.")
                               .arg(stamped)
                               .arg(failed)
                               .arg(int(m_runKeys.size()) - stamped - failed - skipped)
                         : QStringLiteral("%1 stamped, %2 failed.").arg(stamped).arg(failed);
    // The skipped part goes in before the closing period, so "4 stamped, 1 failed." becomes "4
    // stamped, 1 failed, 2 skipped."
    if (skipped > 0)
        counts.insert(counts.size() - 1, QStringLiteral(", %1 skipped").arg(skipped));
    // The heading says how the run ended; what the run found follows it.
    QStringList lines = text.split(QLatin1Char('\n'));
    // The run's own first line is replaced only on a stop, or when nothing was stamped and some
    // files failed. split yields at least one element, so lines[0] exists even for empty text.
    if (result.stopped)
        lines[0] = QStringLiteral("Stopped.");
    else if (stamped == 0 && failed > 0)
        lines[0] = QStringLiteral("Nothing was stamped.");
    // The counts become the second line, right under the heading.
    lines.insert(1, counts);
    const QString message = lines.join(QLatin1Char('\n'));
    // The Open Output Folder choice appears only once some file was stamped. Choosing it emits
    // folderWanted with that folder.
    if (m_outputFolder.isEmpty())
        showMessage(message);
    else if (m_dialogs.messageWithAction(m_title, message, QStringLiteral("&Open Output Folder")))
        Q_EMIT folderWanted(m_outputFolder);
}

} // namespace orvelle
