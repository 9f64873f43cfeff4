#pragma once

#include "engine/BatchRun.h"
#include "filelist/FolderScanner.h"
#include "filelist/VideoList.h"
#include "ui/MessageBoxErrorReporter.h"
#include "ui/WindowHost.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace orvelle {

class CaptionedProgressBar;
class ColorSwatch;
class FullSizePreview;
class Dialogs;
class FilesAtOnceChoice;
class GuardedProcedure;
class ListStatusLine;
class QueueKeeper;
class SettingsStore;
class StampPreview;
class VideoListView;

// The program's one working window: every choice, the video list and "Start Stamping".
// Each change of a choice is stored at once. A run started here shows beside each queued
// file where it stands (through its host, WindowHost); during a run the start button stops
// it, as Esc does.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static const QString kProductName;
    // "Clear List" asks first when the list holds more entries than this.
    static constexpr int kClearWithoutAsking = 20;

    // `programFolder` is where the files that ship with the program are looked for first
    // (HAND-M.CUR, drag.ico, x/o.cjs, Samples), before the installed data folder.
    MainWindow(SettingsStore& settings, Dialogs& dialogs, const QString& programFolder = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    const QString& applicationTitle() const { return m_applicationTitle; }
    VideoList& videoList() { return m_videoList; }
    BatchRun& batchRun() { return *m_run; }
    WindowHost& runHost() { return m_host; }
    // Busy while a run or a folder scan of the window's own (not a drop's) is going on:
    // removing entries is refused then.
    bool isBusy() const;

    // Writes the stamp text for the chosen kind into the stamp text box.
    void refreshStampText(bool resetOwnText, const std::optional<QString>& subject = std::nullopt);

    // Queues files given to the program, as a file manager's "Open with" does; a folder
    // queues the videos of its tree, as "Add All Video(s) In Folder" finds them.
    void openWith(const QStringList& paths);

    // Keeps the list in `file` from now on, as it changes, and takes up the list that the
    // last start left there.
    void keepQueueIn(const QString& file);
    QueueKeeper* queueKeeper() { return m_queueKeeper.get(); }

    // The choices as they stand.
    StampOptions readOptions();

    void addFilesClicked();
    // Starts a run, or stops the one going on.
    void startStampingClicked();
    void stopStamping();
    void addFolderClicked();
    void outputFolderClicked();
    void boxColorClicked();
    void fontClicked();
    // Empties the list; a long list only once the user said so.
    void clearListClicked();
    void loadSamplesClicked();
    void fontColorClicked();
    void helpClicked();
    // The stamp preview at the video's own pixels, in a window of its own.
    void showFullSizePreview();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowHost;

    // Where the window's reports say a failure happened.
    static QString formLocation(const char* procedure) { return errorLocation("Form1", procedure); }
    void buildControls();
    void buildStampTextFrames();
    void buildLookFrames();
    void buildSaveFrames();
    void buildQueueControls();
    void arrangeControls();
    void describeControls();
    void connectHandlers();
    void buildPreview();
    void connectPreview();
    void refreshFullSizePreview();
    void installHoverPointer();
    void routeFrameMnemonics();
    // The control a frame's caption names, which its mnemonic focuses; none for other objects.
    QWidget* namedByFrame(QObject* frame) const;
    void Form_Load();
    void loadLook(GuardedProcedure& load);
    void loadSampleRecord(GuardedProcedure& load);
    void loadListColumn(GuardedProcedure& load);
    void restoreLookChoices(GuardedProcedure& load);
    void restoreSaveChoices(GuardedProcedure& load);
    void restoreFont(GuardedProcedure& load);
    void applySkin();
    void restorePlacement();
    // Once shown: the window and its frame within the screen's free area.
    void keepFrameOnScreen();
    void storePlacement();
    // Where a chooser opens: the first of these folders that exists, else the home folder.
    static QString existingFolder(const QStringList& candidates);
    // Opens a folder in the file manager, and says so when none could.
    void showFolder(const QString& folder);
    // Queues what a file manager dropped: files as they are, folders with every file.
    void queueDropped(const QStringList& paths);
    // Before a run into a chosen folder that is not there: asks to create it.
    void offerToCreateOutputFolder();
    // With some files of the list stamped already, asks whether to stamp them again; false
    // when nothing is left to stamp.
    bool chooseFilesToStamp(RunSnapshot& snapshot);
    void showRunButton(bool running);
    // The run's busy state: the pointer, the start button that stops, the line below the bar.
    void showRunBusy(bool busy);
    void showMessage(const QString& text);
    void restoreSaveOptions(bool saveToFolder, bool saveBesideSource);
    void restoreQuality();
    void writeSaveOptions();
    QString dataFile(const QString& name) const;
    // One hold per run or scan at work; the busy pointer shows while any is held.
    void holdBusy(bool hold);
    void chooseSwatchColor(GuardedProcedure& click, ColorSwatch* swatch);
    // Sets the stamp text box's text as the window's own write, not the user's.
    void writeStampText(const QString& text);
    // The stamp text box shows the text in the font colour.
    void showStampColor();
    void settingsNotWritable(const QString& file);
    // The size as points or a share of the video's height, and the clock correction.
    void connectSizeAndClock();
    void restoreSizeAndClock(GuardedProcedure& load);
    qint64 clockCorrectionSeconds() const;
    // Kind 0's text and the pattern are the user's own: kept while another kind is chosen.
    void keepOwnText();
    QString savedOwnText(int kind) const;
    // A pattern that cannot be drawn shows where, in the stamp text box.
    void markPatternProblem();
    // A saved font that is not installed is said once, and the font button says what draws.
    void reportMissingFont();
    void showFontInUse();

    QString m_programFolder;
    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    MessageBoxErrorReporter m_reporter;
    VideoList m_videoList;
    // Fills the list from folder trees; declared after the list, so it ends first.
    FolderScanner m_scanner{m_videoList};
    WindowHost m_host;
    std::unique_ptr<BatchRun> m_run;
    std::unique_ptr<QueueKeeper> m_queueKeeper;
    QString m_applicationTitle;
    QCursor m_handPointer;
    int m_busyHolds = 0;
    bool m_runHoldsBusy = false;
    bool m_writingStampText = false;
    // Set once the window closes: a run stopped by the close shows no message.
    bool m_closing = false;
    bool m_frameKeptOnScreen = false;

    // Since the last click that started a run: the second click of a double-click is no stop.
    QElapsedTimer m_sinceStartClick;
    // The font dialog keeps its settings from one use to the next, as one shared dialog does.
    QFont m_fontDialogState;

    // Each control's objectName is its design name, which the error reports, the skin, the
    // tests and several settings keys use:
    //   Frame1 m_fontColorFrame        Frame2 m_positionFrame       Frame3 m_fontFrame
    //   Frame4 m_backgroundFrame       Frame6 m_outputFolderRow     Frame7 m_stampTextFrame
    //   Frame8 m_timeOptionFrame       Frame9 m_saveOptionFrame     Frame10 m_stampKindFrame
    //   Combo2 m_positionBox           Combo6 m_stampKindBox
    //   Text1 m_outputFolderEdit       Text5 m_stampTextEdit
    //   Option1 m_transparentOption    Option2 m_boxColorOption
    //   Option8 m_saveToFolderOption   Option9 m_saveBesideSourceOption
    //   Check1 m_showMillisecondsBox   Picture1 m_boxColorSwatch    Picture2 m_fontColorSwatch
    //   ListView1 m_videoListView      ProgressBar1 m_progressBar
    //   PushButton1 m_addFilesButton   PushButton2 m_startStampingButton
    //   PushButton3 m_addFolderButton  PushButton4 m_outputFolderButton
    //   PushButton5 m_boxColorButton   PushButton6 m_fontButton
    //   PushButton7 m_clearListButton  PushButton8 m_loadSamplesButton
    //   PushButton10 m_fontColorButton PushButton11 m_helpButton
    // Controls the design did not have are named for what they are: QualityFrame
    // m_qualityFrame, QualityBox m_qualityBox.
    QGroupBox* m_fontColorFrame = nullptr;
    QGroupBox* m_positionFrame = nullptr;
    QGroupBox* m_fontFrame = nullptr;
    QGroupBox* m_backgroundFrame = nullptr;
    QFrame* m_outputFolderRow = nullptr;
    QGroupBox* m_stampTextFrame = nullptr;
    QGroupBox* m_timeOptionFrame = nullptr;
    QGroupBox* m_saveOptionFrame = nullptr;
    QGroupBox* m_stampKindFrame = nullptr;
    QComboBox* m_positionBox = nullptr;
    QComboBox* m_stampKindBox = nullptr;
    QLineEdit* m_outputFolderEdit = nullptr;
    QPlainTextEdit* m_stampTextEdit = nullptr;
    QRadioButton* m_transparentOption = nullptr;
    QRadioButton* m_boxColorOption = nullptr;
    QRadioButton* m_saveToFolderOption = nullptr;
    QRadioButton* m_saveBesideSourceOption = nullptr;
    QGroupBox* m_qualityFrame = nullptr;
    QComboBox* m_qualityBox = nullptr;
    QCheckBox* m_showMillisecondsBox = nullptr;
    // No design names: the size's unit and share, and the clock correction.
    QRadioButton* m_sizePointsOption = nullptr;
    QRadioButton* m_sizePercentOption = nullptr;
    QDoubleSpinBox* m_sizePercentBox = nullptr;
    QLineEdit* m_clockCorrectionEdit = nullptr;
    QLabel* m_batchLine = nullptr;
    ColorSwatch* m_boxColorSwatch = nullptr;
    ColorSwatch* m_fontColorSwatch = nullptr;
    VideoListView* m_videoListView = nullptr;
    // Under the list: its counts and what it last had to say; no design name.
    ListStatusLine* m_listStatusLine = nullptr;
    CaptionedProgressBar* m_progressBar = nullptr;
    QPushButton* m_addFilesButton = nullptr;
    QPushButton* m_startStampingButton = nullptr;
    QPushButton* m_addFolderButton = nullptr;
    QPushButton* m_outputFolderButton = nullptr;
    QPushButton* m_boxColorButton = nullptr;
    QPushButton* m_fontButton = nullptr;
    QPushButton* m_clearListButton = nullptr;
    QPushButton* m_loadSamplesButton = nullptr;
    QPushButton* m_fontColorButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    // How the stamp will look on the chosen video; no design name.
    StampPreview* m_stampPreview = nullptr;
    // How many files a run stamps at once, and the keys that edit the list; no design names.
    FilesAtOnceChoice* m_filesAtOnce = nullptr;
    QLabel* m_listKeys = nullptr;
    QPushButton* m_fullSizeButton = nullptr;
    FullSizePreview* m_fullSizePreview = nullptr;
};

} // namespace orvelle
