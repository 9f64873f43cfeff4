/*
 * Plays the batch host for tests. Each added path gets the next key, counting up from 1, and the
 * run's calls about those keys become text lines in the public lists. Stamp text is resolved
 * through StampCombo on the host's own options, so a test can read each file's result in order.
 */
#include "support/ScriptedBatchHost.h"

#include "engine/StampTextResolver.h"

namespace orvelle::test {

ScriptedBatchHost::ScriptedBatchHost(const QStringList& files) {
    for (const QString& file : files)
        addEntry(file);
}

// This is a linear search by key, so a removed entry answers nullopt. The notices below then
// record it with an empty path.
std::optional<QString> ScriptedBatchHost::entryText(quint64 key) const {
    for (const Entry& entry : m_entries)
        if (entry.key == key)
            return entry.text;
    return std::nullopt;
}

// The resolved text is written back into options.StampText, so the next file's resolution starts
// from this one's result. onResolve runs only after the text is recorded, which lets a test change
// the list or the options in the middle of a run.
void ScriptedBatchHost::resolveStampText(const QString& subject) {
    options.StampText = StampCombo(options.StampKind, options.ShowMilliseconds, options.StampText,
                                   false, subject, reporter);
    stampTexts.append(options.StampText);
    if (onResolve)
        onResolve(subject);
}

void ScriptedBatchHost::filesWaiting(const QList<quint64>& keys) {
    for (quint64 key : keys)
        fileEvents.append(entryText(key).value_or(QString()) + QStringLiteral(" waiting"));
}

void ScriptedBatchHost::fileStarted(quint64 key) {
    fileEvents.append(entryText(key).value_or(QString()) + QStringLiteral(" started"));
}

void ScriptedBatchHost::fileProgress(quint64, double fraction, std::optional<double> left) {
    fractions.append(fraction);
    if (left)
        secondsLeft.append(*left);
}

void ScriptedBatchHost::fileFinished(quint64 key, FileStatus status, const QString& detail) {
    // The array is indexed by the FileStatus value, so its order has to follow that enum's order.
    static const char* const names[] = {"Waiting", "Stamping", "Stamped", "Failed",
                                        "Renamed", "Skipped",  "Stopped"};
    fileEvents.append(entryText(key).value_or(QString()) + QLatin1Char(' ') +
                      QLatin1String(names[int(status)]) + QStringLiteral(": ") + detail);
}

void ScriptedBatchHost::addEntry(const QString& path) {
    // Keys are never reused after removeEntryAt, so a removed file's key cannot find a later
    // entry.
    m_entries.append({m_nextKey++, path});
}

void ScriptedBatchHost::removeEntryAt(int index) {
    m_entries.removeAt(index);
}

} // namespace orvelle::test
