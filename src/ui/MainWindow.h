#pragma once

#include "engine/StampOptions.h"
#include "ui/BusyState.h"
#include "ui/MessageBoxErrorReporter.h"
#include "ui/WindowPlacement.h"

#include <QCursor>
#include <QWidget>

#include <memory>

namespace orvelle {

class Dialogs;
class GuardedProcedure;
class LookChoices;
class StampInChoices;
class StampsPanel;
class PreviewPanel;
class QueuePanel;
class RunPanel;
class SavingChoices;
class SettingsStore;
class StampTextChoices;

// The program's one working window, as a frame of parts: the stamp's text and kind, its look,
// how results are saved, the preview, the queue and the run. The frame makes the parts, lays
// them out, wires them to each other in one place, keeps the window's placement and runs
// start-up and shut-down in order. Each part owns its controls, restores and stores its own
// choices, and says when they change.
//
// Each control's objectName is its design name, which the error reports, the skin, the tests
// and several settings keys use: Frame1 font colour, Frame2 position, Frame3 font, Frame4
// background, Frame6 output folder row, Frame7 stamp text, Frame8 time option, Frame9 save
// option, Frame10 stamp kind; Combo2 position, Combo6 stamp kind; Text1 output folder, Text5
// stamp text; Option1 transparent, Option2 box colour, Option8 save to folder, Option9 save
// beside the source; Check1 milliseconds; Picture1 box colour, Picture2 font colour; ListView1
// the list; ProgressBar1 the bar; PushButton1 add files, PushButton2 start, PushButton3 add
// folder, PushButton4 output folder, PushButton5 box colour, PushButton6 font, PushButton7
// clear list, PushButton8 samples, PushButton10 font colour, PushButton11 help. Controls the
// design did not have are named for what they are (QualityBox, FilesAtOnce, BatchLine, ...).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kProductName;

    // `programFolder` is where the files that ship with the program are looked for first
    // (HAND-M.CUR, drag.ico, x/o.cjs, Samples), before the installed data folder.
    MainWindow(SettingsStore& settings, Dialogs& dialogs, const QString& programFolder = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The queue's part, which main() gives the kept list and the files to open.
    QueuePanel& queue() { return *m_queue; }

    // Test seams: the title the messages carry, the busy state (a run or a folder scan of the
    // window's own, not a drop's) and the parts the tests drive.
    const QString& applicationTitle() const { return m_applicationTitle; }
    const BusyState& busy() const { return m_busy; }
    RunPanel& run() { return *m_run; }
    StampTextChoices& stampText() { return *m_stampText; }
    LookChoices& look() { return *m_look; }
    SavingChoices& saving() { return *m_saving; }
    StampsPanel& stamps() { return *m_stamps; }

    // The choices as they stand, each part's share.
    StampOptions readOptions() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeParts();
    void arrangeControls();
    void setTabOrder();
    void wireParts();
    void installHoverPointer();
    void Form_Load();
    void loadLook(GuardedProcedure& load);
    void applySkin();
    void settingsNotWritable(const QString& file);
    QString dataFile(const QString& name) const;

    QString m_programFolder;
    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    MessageBoxErrorReporter m_reporter;
    // Given to the parts before start-up sets it.
    QString m_applicationTitle;
    BusyState m_busy;
    QCursor m_handPointer;
    WindowPlacement m_placement;
    bool m_frameKeptOnScreen = false;
    std::unique_ptr<QueuePanel> m_queue;
    std::unique_ptr<SavingChoices> m_saving;
    std::unique_ptr<StampTextChoices> m_stampText;
    std::unique_ptr<LookChoices> m_look;
    std::unique_ptr<StampsPanel> m_stamps;
    std::unique_ptr<StampInChoices> m_stampInChoices;
    std::unique_ptr<PreviewPanel> m_preview;
    std::unique_ptr<RunPanel> m_run;
};

} // namespace orvelle
