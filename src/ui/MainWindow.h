#pragma once

#include "engine/BatchHost.h"
#include "engine/BatchRun.h"
#include "filelist/VideoList.h"
#include "ui/MessageBoxErrorReporter.h"

#include <QCursor>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace orvelle {

class CaptionedProgressBar;
class ColorSwatch;
class Dialogs;
class GuardedProcedure;
class SettingsStore;
class VideoListView;

// The program's one working window: every choice, the video list and "Start Stamping".
// Each change of a choice is stored at once; the window is also the batch run's host.
class MainWindow : public QWidget, public BatchHost {
    Q_OBJECT
public:
    static const QString kProductName;

    // `programFolder` is where the files that ship with the program are looked for first
    // (HAND-M.CUR, drag.ico, x/o.cjs, Samples), before the installed data folder.
    MainWindow(SettingsStore& settings, Dialogs& dialogs, const QString& programFolder = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    const QString& applicationTitle() const { return m_applicationTitle; }
    VideoList& videoList() { return m_videoList; }
    BatchRun& batchRun() { return m_run; }
    // Busy while a run or a folder scan is going on: removing entries is refused then.
    bool isBusy() const;

    // Writes the stamp text for the chosen kind into the stamp text box.
    void StampCombo(bool resetOwnText, const std::optional<QString>& subject = std::nullopt);

    // The batch run's view of the window.
    StampOptions readOptions() override;
    int entryCount() const override { return m_videoList.count(); }
    quint64 entryKeyAt(int index) const override { return m_videoList.keyAt(index); }
    std::optional<QString> entryText(quint64 key) const override { return m_videoList.textOf(key); }
    void resolveStampText(const QString& subject) override { StampCombo(false, subject); }
    void setStampText(const QString& text) override;
    ProgressDisplay& progress() override;
    void setBusy(bool busy) override;
    void showMessage(const QString& text) override;
    ErrorReporter& errorReporter() override { return m_reporter; }

    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton8_Click();
    void PushButton10_Click();
    void PushButton11_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void installHoverPointer();
    void Form_Load();
    void applySkin();
    void restoreSaveOptions(bool option8, bool option9);
    void writeSaveOptions();
    QString dataFile(const QString& name) const;
    // One hold per run or scan at work; the busy pointer shows while any is held.
    void holdBusy(bool hold);
    void chooseSwatchColor(GuardedProcedure& click, ColorSwatch* swatch);
    // The stamp text box shows the text in the font colour.
    void showStampColor();

    QString m_programFolder;
    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    MessageBoxErrorReporter m_reporter;
    VideoList m_videoList;
    BatchRun m_run;
    QString m_applicationTitle;
    QCursor m_handPointer;
    int m_busyHolds = 0;
    bool m_runHoldsBusy = false;
    // The font dialog keeps its settings from one use to the next, as one shared dialog does.
    QFont m_fontDialogState;

    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QFrame* m_frame6 = nullptr;
    QGroupBox* m_frame7 = nullptr;
    QGroupBox* m_frame8 = nullptr;
    QGroupBox* m_frame9 = nullptr;
    QGroupBox* m_frame10 = nullptr;
    QComboBox* m_combo2 = nullptr;
    QComboBox* m_combo6 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPlainTextEdit* m_text5 = nullptr;
    QRadioButton* m_option1 = nullptr;
    QRadioButton* m_option2 = nullptr;
    QRadioButton* m_option8 = nullptr;
    QRadioButton* m_option9 = nullptr;
    QCheckBox* m_check1 = nullptr;
    ColorSwatch* m_picture1 = nullptr;
    ColorSwatch* m_picture2 = nullptr;
    VideoListView* m_listView1 = nullptr;
    CaptionedProgressBar* m_progressBar1 = nullptr;
    QPushButton* m_pushButton1 = nullptr;
    QPushButton* m_pushButton2 = nullptr;
    QPushButton* m_pushButton3 = nullptr;
    QPushButton* m_pushButton4 = nullptr;
    QPushButton* m_pushButton5 = nullptr;
    QPushButton* m_pushButton6 = nullptr;
    QPushButton* m_pushButton7 = nullptr;
    QPushButton* m_pushButton8 = nullptr;
    QPushButton* m_pushButton10 = nullptr;
    QPushButton* m_pushButton11 = nullptr;
};

} // namespace orvelle
