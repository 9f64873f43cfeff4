#pragma once

#include "engine/BatchObserver.h"
#include "engine/BatchRun.h"
#include "support/RecordingErrorReporter.h"
#include "support/RecordingProgress.h"

#include <QList>
#include <QStringList>

#include <chrono>
#include <functional>

namespace orvelle::test {

// The run's host for tests: a plain list of files and a choices record that a test may
// change during the run (the run reads them again where a user's change would reach it),
// and a record of everything the run told.
class ScriptedObserver : public BatchObserver {
public:
    explicit ScriptedObserver(const QStringList& files = {});

    RunSnapshot snapshot();
    // Starts `run` from this host's snapshot and handles events until it has finished, failing
    // the test when that takes longer than `deadline`.
    BatchResult runToEnd(BatchRun& run,
                         std::chrono::milliseconds deadline = std::chrono::minutes(2));
    // The same with a run of this host's own.
    BatchResult run();

    void showMessage(const QString& text) override { messages.append(text); }
    void setBusy(bool busy) override { busyChanges.append(busy); }
    void showStampText(const QString& text) override;
    void announceCommand(const QString& commandLine) override { commands.append(commandLine); }
    void filesWaiting(const QList<quint64>& keys) override;
    void fileStarted(quint64 key) override;
    void fileProgress(quint64 key, double fraction, std::optional<double> secondsLeft) override;
    void fileFinished(quint64 key, FileStatus status, const QString& detail) override;

    void addEntry(const QString& path);
    void removeEntryAt(int index);
    std::optional<QString> entryText(quint64 key) const;

    StampOptions options;
    RecordingProgress bar;
    RecordingErrorReporter reporter;
    QStringList messages;
    QStringList commands;
    QStringList stampTexts; // the resolved text of each file, in order
    QList<bool> busyChanges;
    // What the run told of each file, by its path: "waiting", "started", "Stamped: DETAIL"...
    QStringList fileEvents;
    QList<double> fractions;   // every share done, in order
    QList<double> secondsLeft; // every time-to-go that could be told
    // Called after each file's stamp text is resolved, with the file's path.
    std::function<void(const QString&)> onResolve;

private:
    struct Entry {
        quint64 key;
        QString text;
    };
    QList<Entry> m_entries;
    quint64 m_nextKey = 1;
    // The file whose stamp text comes next, if one has just started.
    std::optional<quint64> m_starting;
};

} // namespace orvelle::test
