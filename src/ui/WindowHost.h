#pragma once

#include "engine/BatchObserver.h"
#include "engine/BatchRun.h"
#include "ui/DesktopRunStatus.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace orvelle {

class MainWindow;
class VideoList;

// The batch run's host in the window: the snapshot a run starts from, read from the
// window's choices and list, and what the run tells shown in the window. Each file's state
// goes into the list; the line below the bar names the files at work and the time the batch
// still takes; the end message counts the list's statuses. The desktop hears of the run's
// progress and end.
class WindowHost : public BatchObserver {
public:
    explicit WindowHost(MainWindow& window);

    // The choices and the queue as they stand, and where the run reads them again.
    RunSnapshot snapshot();

    void showMessage(const QString& text) override;
    void setBusy(bool busy) override;
    void showStampText(const QString& text) override;
    void filesWaiting(const QList<quint64>& keys) override;
    void fileStarted(quint64 key) override;
    void fileProgress(quint64 key, double fraction, std::optional<double> secondsLeft) override;
    void encoderMessages(quint64 key, const QByteArray& messages) override;
    void fileFinished(quint64 key, FileStatus status, const QString& detail) override;
    void batchProgress(double fraction, std::optional<double> secondsLeft) override;
    void fileNotes(quint64 key, const QStringList& notes) override;
    void showDoneMessage(const QString& text, const BatchResult& result) override;

private:
    void showBatchLine();

    MainWindow& m_window;
    VideoList& m_list;
    QSet<quint64> m_runKeys; // the entries this run stamps; the others keep older marks
    int m_started = 0;
    // The files at work, by key, with their places in the run.
    QMap<quint64, int> m_atWork;
    std::optional<double> m_secondsLeft;
    QString m_outputFolder; // where the first stamped file went
    DesktopRunStatus m_desktop;
};

} // namespace orvelle
