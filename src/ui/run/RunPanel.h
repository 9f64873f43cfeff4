#pragma once

#include "engine/BatchObserver.h"
#include "engine/BatchRun.h"
#include "ui/DesktopRunStatus.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace orvelle {

class BusyState;
class CaptionedProgressBar;
class ElidedLabel;
class Dialogs;
class ErrorReporter;
class FilesAtOnceChoice;
class SettingsStore;
class VideoList;

// The run's part of the window: Start/Stop, how many files at once, the bar and the line
// below it naming the files at work and the time left. It owns the batch run and hears what
// the run tells: each file's state goes into the list, the end message counts the list's
// statuses, and the desktop hears of the run's progress and end.
class RunPanel : public QObject, public BatchObserver {
    Q_OBJECT
public:
    // What the rest of the window gives a run.
    struct Sources {
        // The choices as they stand, read at the start and again before each file.
        std::function<StampOptions()> options;
        // Before a run: may ask the user and leave files out; false when nothing is to run.
        std::function<bool(RunSnapshot&)> prepare;
    };

    RunPanel(VideoList& list, Sources sources, SettingsStore& settings, Dialogs& dialogs,
             ErrorReporter& reporter, BusyState& busy, const QString& title, QWidget& window);
    ~RunPanel() override;

    QPushButton* startButton() const { return m_startButton; }
    FilesAtOnceChoice* filesAtOnce() const { return m_filesAtOnce; }
    CaptionedProgressBar* bar() const { return m_bar; }
    ElidedLabel* batchLine() const { return m_batchLine; }
    // Test seam: whether a run goes on, and how it inspects its sources.
    BatchRun& batchRun() { return *m_run; }

    // Starts a run, or stops the one going on.
    void startStampingClicked();
    void stopStamping();
    // Before the window closes: a run going on is stopped only once the user says so; false
    // keeps the window open.
    bool mayClose();
    // The window is closing: a run still going on ends without a message.
    void stopForClose();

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

Q_SIGNALS:
    // The run's text for the file it starts, and at its end the text from before the run.
    void stampTextShown(const QString& text);
    void folderWanted(const QString& folder);

private:
    RunSnapshot snapshot();
    void showRunButton(bool running);
    void showBatchLine();

    VideoList& m_list;
    Sources m_sources;
    Dialogs& m_dialogs;
    BusyState& m_busy;
    const QString& m_title;
    QWidget& m_window;
    QPushButton* m_startButton = nullptr;
    FilesAtOnceChoice* m_filesAtOnce = nullptr;
    CaptionedProgressBar* m_bar = nullptr;
    ElidedLabel* m_batchLine = nullptr;
    std::unique_ptr<BatchRun> m_run;
    DesktopRunStatus m_desktop;
    // Since the last click that started a run: the second click of a double-click is no stop.
    QElapsedTimer m_sinceStartClick;
    // Set once the window closes: a run stopped by the close shows no message.
    bool m_closing = false;
    QSet<quint64> m_runKeys; // the entries this run stamps; the others keep older marks
    int m_started = 0;
    // The files at work, by key, with their places in the run.
    QMap<quint64, int> m_atWork;
    std::optional<double> m_secondsLeft;
    QString m_outputFolder; // where the first stamped file went
};

} // namespace orvelle
