/*
 * Plays the run's observer for tests. A keyed list of paths feeds snapshot(), which
 * BatchRun::start reads, and the run's notices come back as text lines in the public lists. Stamp
 * text arrives through showStampText after fileStarted, which pairs each text with the file that
 * just started. runToEnd handles events through a QSignalSpy until the finished signal arrives or
 * the deadline passes.
 */
#include "support/ScriptedObserver.h"

#include <QSignalSpy>
#include <QTest>

namespace orvelle::test {

ScriptedObserver::ScriptedObserver(const QStringList& files) {
    for (const QString& file : files)
        addEntry(file);
}

RunSnapshot ScriptedObserver::snapshot() {
    RunSnapshot snapshot;
    snapshot.options = options;
    for (const Entry& entry : m_entries)
        snapshot.files.append({entry.key, entry.text});
    // Both lambdas capture this, so the snapshot must not outlive the observer. They read options
    // and the entry list when called, so a test's change during the run reaches the run.
    snapshot.currentOptions = [this] { return options; };
    // A file counts as still queued only while its key is in the list, so removeEntryAt during a
    // run makes it drop out.
    snapshot.stillQueued = [this](quint64 key) { return entryText(key).has_value(); };
    return snapshot;
}

BatchResult ScriptedObserver::runToEnd(BatchRun& run, std::chrono::milliseconds deadline) {
    QSignalSpy finished(&run, &BatchRun::finished);
    run.start(snapshot());
    // The spy exists before start, so a finish signalled inside start is already caught and the
    // wait is skipped.
    if (finished.isEmpty() && !finished.wait(int(deadline.count())))
        QTest::qFail("the run did not end in time", __FILE__, __LINE__);
    return run.result();
}

BatchResult ScriptedObserver::run() {
    BatchRun batch(*this, bar, reporter);
    return runToEnd(batch);
}

void ScriptedObserver::showStampText(const QString& text) {
    options.StampText = text;
    // Without a file that has just started, the text only updates the options and nothing is
    // recorded. Resetting m_starting means only the first text after each start counts.
    if (!m_starting)
        return;
    const QString path = entryText(*m_starting).value_or(QString());
    m_starting.reset();
    stampTexts.append(text);
    if (onResolve)
        onResolve(path);
}

std::optional<QString> ScriptedObserver::entryText(quint64 key) const {
    for (const Entry& entry : m_entries)
        if (entry.key == key)
            return entry.text;
    return std::nullopt;
}

void ScriptedObserver::filesWaiting(const QList<quint64>& keys) {
    for (quint64 key : keys)
        fileEvents.append(entryText(key).value_or(QString()) + QStringLiteral(" waiting"));
}

void ScriptedObserver::fileStarted(quint64 key) {
    // The key is remembered until the next stamp text arrives, which pairs that text with this
    // file.
    m_starting = key;
    fileEvents.append(entryText(key).value_or(QString()) + QStringLiteral(" started"));
}

void ScriptedObserver::fileProgress(quint64, double fraction, std::optional<double> left) {
    fractions.append(fraction);
    if (left)
        secondsLeft.append(*left);
}

void ScriptedObserver::fileFinished(quint64 key, FileStatus status, const QString& detail) {
    static const char* const names[] = {"Waiting", "Stamping", "Stamped", "Failed",
                                        "Renamed", "Skipped",  "Stopped", "Interrupted"};
    fileEvents.append(entryText(key).value_or(QString()) + QLatin1Char(' ') +
                      QLatin1String(names[int(status)]) + QStringLiteral(": ") + detail);
}

void ScriptedObserver::addEntry(const QString& path) {
    m_entries.append({m_nextKey++, path});
}

void ScriptedObserver::removeEntryAt(int index) {
    m_entries.removeAt(index);
}

} // namespace orvelle::test
