#pragma once

#include "engine/BatchHost.h"
#include "support/RecordingErrorReporter.h"
#include "support/RecordingProgress.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace orvelle::test {

// A batch host with a plain list of files: records what the run showed and lets a test
// act in the middle of a run (as a user clicking while the window waits would).
class ScriptedBatchHost : public BatchHost {
public:
    explicit ScriptedBatchHost(const QStringList& files = {});

    StampOptions readOptions() override { return options; }
    int entryCount() const override { return int(m_entries.size()); }
    quint64 entryKeyAt(int index) const override { return m_entries.at(index).key; }
    std::optional<QString> entryText(quint64 key) const override;
    void resolveStampText(const QString& subject) override;
    void setStampText(const QString& text) override { options.StampText = text; }
    ProgressDisplay& progress() override { return bar; }
    void setBusy(bool busy) override { busyChanges.append(busy); }
    void showMessage(const QString& text) override { messages.append(text); }
    ErrorReporter& errorReporter() override { return reporter; }
    void announceCommand(const QString& commandLine) override { commands.append(commandLine); }
    void filesWaiting(const QList<quint64>& keys) override;
    void fileStarted(quint64 key) override;
    void fileProgress(quint64 key, double fraction, std::optional<double> secondsLeft) override;
    void fileFinished(quint64 key, FileStatus status, const QString& detail) override;

    void addEntry(const QString& path);
    void removeEntryAt(int index);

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
};

} // namespace orvelle::test
