#include "ui/MainWindow.h"

#include "engine/StampTextResolver.h"
#include "engine/VideoEncoding.h"
#include "filelist/QueueKeeper.h"
#include "platform/DataFiles.h"
#include "platform/GuardedProcedure.h"
#include "platform/Rounding.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/ColorSwatch.h"
#include "ui/Dialogs.h"
#include "ui/EncoderMessagesDialog.h"
#include "ui/FilesAtOnceChoice.h"
#include "ui/ListStatusLine.h"
#include "ui/StampPreview.h"
#include "ui/VideoListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace orvelle {

const QString MainWindow::kProductName = QStringLiteral("Orvelle");

namespace {

template <typename Widget, typename... Args> Widget* named(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGroupBox* frame(const char* name, const QString& caption, QLayout* content) {
    auto* box = named<QGroupBox>(name, caption);
    box->setLayout(content);
    return box;
}

// Return on a focused push button presses it, as Space does.
QPushButton* button(const char* name, const QString& caption) {
    auto* pushButton = named<QPushButton>(name, caption);
    pushButton->setAutoDefault(true);
    return pushButton;
}

} // namespace

MainWindow::MainWindow(SettingsStore& settings, Dialogs& dialogs, const QString& programFolder,
                       QWidget* parent)
    : QWidget(parent),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : programFolder),
      m_settings(settings), m_dialogs(dialogs), m_reporter(dialogs), m_host(*this),
      m_handPointer(Qt::PointingHandCursor) {
    setObjectName(QStringLiteral("Form1"));
    m_settings.setWriteFailureHandler([this](const QString& file) {
        // Said after the change that found it is done, never in the middle of typing.
        QMetaObject::invokeMethod(
            this, [this, file] { settingsNotWritable(file); }, Qt::QueuedConnection);
    });
    buildControls();
    m_run = std::make_unique<BatchRun>(m_host, *m_progressBar, m_reporter);
    describeControls();
    connectHandlers();
    connectPreview();
    installHoverPointer();
    routeFrameMnemonics();
    Form_Load();
    restorePlacement();
}

MainWindow::~MainWindow() {
    m_settings.setWriteFailureHandler({});
}

void MainWindow::buildControls() {
    buildStampTextFrames();
    buildLookFrames();
    buildSaveFrames();
    buildQueueControls();
    buildPreview();
    arrangeControls();
}

void MainWindow::buildStampTextFrames() {
    m_fontButton = button("PushButton6", QStringLiteral("Change &Font"));
    m_sizePointsOption = named<QRadioButton>("SizePoints", QStringLiteral("Si&ze in points"));
    m_sizePointsOption->setChecked(true);
    m_sizePercentOption = named<QRadioButton>("SizePercent", QStringLiteral("% of video height:"));
    m_sizePercentBox = named<QDoubleSpinBox>("SizePercentBox");
    m_sizePercentBox->setRange(0.1, 100);
    m_sizePercentBox->setDecimals(1);
    m_sizePercentBox->setSingleStep(0.5);
    m_sizePercentBox->setSuffix(QStringLiteral(" %"));
    auto* fontLayout = new QVBoxLayout;
    fontLayout->addWidget(m_fontButton);
    fontLayout->addWidget(m_sizePointsOption);
    fontLayout->addWidget(m_sizePercentOption);
    fontLayout->addWidget(m_sizePercentBox);
    m_fontFrame = frame("Frame3", QStringLiteral("Font St&yle and Size"), fontLayout);

    m_stampTextEdit = named<QPlainTextEdit>("Text5");
    // Tab moves on: a stamp never holds a typed tab.
    m_stampTextEdit->setTabChangesFocus(true);
    m_stampTextEdit->installEventFilter(this);
    m_stampTextEdit->setPlainText(QStringLiteral("AAaaBBbbCCcc\n"));
    auto* textLayout = new QVBoxLayout;
    textLayout->addWidget(m_stampTextEdit);
    m_stampTextFrame = frame("Frame7", QStringLiteral("Stamp Te&xt"), textLayout);

    m_stampKindBox = named<QComboBox>("Combo6");
    m_helpButton = button("PushButton11", QStringLiteral("&Help"));
    auto* kindLayout = new QHBoxLayout;
    kindLayout->addWidget(m_stampKindBox, 1);
    kindLayout->addWidget(m_helpButton);
    m_stampKindFrame =
        frame("Frame10", QStringLiteral("Stamp Text / Time / &Date / Filename"), kindLayout);
}

void MainWindow::buildLookFrames() {
    m_boxColorSwatch = named<ColorSwatch>("Picture1");
    m_boxColorOption = named<QRadioButton>("Option2", QStringLiteral("This &color:"));
    m_transparentOption = named<QRadioButton>("Option1", QStringLiteral("&Transparent"));
    m_transparentOption->setChecked(true);
    m_boxColorButton = button("PushButton5", QStringLiteral("Ch&ange Color"));
    auto* backgroundLayout = new QGridLayout;
    backgroundLayout->addWidget(m_boxColorOption, 0, 0);
    backgroundLayout->addWidget(m_boxColorSwatch, 0, 1);
    backgroundLayout->addWidget(m_transparentOption, 1, 0);
    backgroundLayout->addWidget(m_boxColorButton, 1, 1);
    m_backgroundFrame =
        frame("Frame4", QStringLiteral("Stamp &Background Color"), backgroundLayout);

    m_fontColorSwatch = named<ColorSwatch>("Picture2");
    m_fontColorButton = button("PushButton10", QStringLiteral("Chan&ge Color"));
    auto* colorLayout = new QHBoxLayout;
    colorLayout->addWidget(m_fontColorSwatch);
    colorLayout->addWidget(m_fontColorButton);
    m_fontColorFrame = frame("Frame1", QStringLiteral("Fo&nt Color"), colorLayout);

    m_positionBox = named<QComboBox>("Combo2");
    auto* positionLayout = new QVBoxLayout;
    positionLayout->addWidget(m_positionBox);
    m_positionFrame = frame("Frame2", QStringLiteral("Location Of Sta&mp"), positionLayout);
}

void MainWindow::buildSaveFrames() {
    m_outputFolderEdit = named<QLineEdit>("Text1");
    m_outputFolderButton = button("PushButton4", QStringLiteral("&..."));
    m_outputFolderRow = named<QFrame>("Frame6");
    auto* folderLayout = new QHBoxLayout(m_outputFolderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(m_outputFolderEdit, 1);
    folderLayout->addWidget(m_outputFolderButton);
    m_saveBesideSourceOption =
        named<QRadioButton>("Option9", QStringLiteral("Save res&ults in folder of original file"));
    m_saveToFolderOption =
        named<QRadioButton>("Option8", QStringLiteral("Save &results to this folder:"));
    m_saveToFolderOption->setChecked(true);
    auto* saveLayout = new QVBoxLayout;
    saveLayout->addWidget(m_saveBesideSourceOption);
    saveLayout->addWidget(m_saveToFolderOption);
    saveLayout->addWidget(m_outputFolderRow);
    m_saveOptionFrame = frame("Frame9", QStringLiteral("Save &Option"), saveLayout);

    m_qualityBox = named<QComboBox>("QualityBox");
    // In the order of the qualities' values.
    m_qualityBox->addItems(
        {QStringLiteral("Like the source"), QStringLiteral("Smaller"), QStringLiteral("Best")});
    auto* qualityLayout = new QVBoxLayout;
    qualityLayout->addWidget(m_qualityBox);
    qualityLayout->addStretch(1);
    m_qualityFrame = frame("QualityFrame", QStringLiteral("Video &Quality"), qualityLayout);

    m_showMillisecondsBox = named<QCheckBox>("Check1", QStringLiteral("Sho&w Milliseconds"));
    m_clockCorrectionEdit = named<QLineEdit>("ClockCorrection");
    m_clockCorrectionEdit->setPlaceholderText(QStringLiteral("\u00b1[D:]HH:MM:SS"));
    auto* clockLabel = new QLabel(QStringLiteral("Cloc&k correction:"));
    clockLabel->setBuddy(m_clockCorrectionEdit);
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(clockLabel);
    clockRow->addWidget(m_clockCorrectionEdit);
    auto* timeLayout = new QVBoxLayout;
    timeLayout->addWidget(m_showMillisecondsBox);
    timeLayout->addLayout(clockRow);
    m_timeOptionFrame = frame("Frame8", QStringLiteral("Time O&ption"), timeLayout);
}

void MainWindow::buildQueueControls() {
    m_videoListView = new VideoListView(
        m_videoList, [this] { return isBusy(); }, m_programFolder);
    m_videoListView->setObjectName(QStringLiteral("ListView1"));
    m_videoList.setStatusHeaderText(QStringLiteral("Status"));
    m_listStatusLine = new ListStatusLine(m_videoList);
    m_progressBar = named<CaptionedProgressBar>("ProgressBar1");
    m_batchLine = named<QLabel>("BatchLine");
    m_addFilesButton = button("PushButton1", QStringLiteral("Add &Video File(s)"));
    m_addFolderButton = button("PushButton3", QStringLiteral("Add All Video(s) &In Folder"));
    m_clearListButton = button("PushButton7", QStringLiteral("Clear &List"));
    m_loadSamplesButton = button("PushButton8", QStringLiteral("Load Sample/&Example Files"));
    m_startStampingButton = button("PushButton2", QStringLiteral("&Start Stamping"));
    m_filesAtOnce = new FilesAtOnceChoice(m_settings);
    m_listKeys = named<QLabel>("ListKeys");
    m_listKeys->setText(
        QStringLiteral("Del removes \u00b7 Ctrl+Z undoes \u00b7 right-click: more"));
    m_listKeys->setWordWrap(true);
}

void MainWindow::arrangeControls() {
    // The choices scroll when the window is short, so every one stays within reach on a
    // small or strongly scaled screen.
    auto* choices = new QWidget;
    auto* grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_stampTextFrame, 0, 0, 1, 2);
    grid->addWidget(m_stampKindFrame, 1, 0, 1, 2);
    grid->addWidget(m_fontFrame, 2, 0);
    grid->addWidget(m_fontColorFrame, 2, 1);
    grid->addWidget(m_backgroundFrame, 3, 0);
    grid->addWidget(m_positionFrame, 3, 1);
    grid->addWidget(m_saveOptionFrame, 4, 0);
    grid->addWidget(m_qualityFrame, 4, 1);
    grid->addWidget(m_timeOptionFrame, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    auto* choicesArea = named<QScrollArea>("ChoicesArea");
    choicesArea->setWidget(choices);
    choicesArea->setWidgetResizable(true);
    choicesArea->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own: it scrolls to whichever choice gets the focus, however it comes.
    choicesArea->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, choicesArea, [choicesArea](QWidget*, QWidget* now) {
        if (now && choicesArea->isAncestorOf(now))
            choicesArea->ensureWidgetVisible(now);
    });
    choicesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    choicesArea->setMinimumWidth(choices->minimumSizeHint().width() +
                                 choicesArea->verticalScrollBar()->sizeHint().width());

    auto* listButtons = new QGridLayout;
    listButtons->addWidget(m_addFilesButton, 0, 0);
    listButtons->addWidget(m_addFolderButton, 0, 1);
    listButtons->addWidget(m_clearListButton, 1, 0);
    listButtons->addWidget(m_loadSamplesButton, 1, 1);
    auto* queue = new QVBoxLayout;
    queue->addWidget(m_stampPreview, 1);
    // The list's keys share the row of the full-size button: no row of their own.
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(m_listKeys, 1);
    previewRow->addWidget(m_fullSizeButton);
    queue->addLayout(previewRow);
    queue->addLayout(listButtons);
    queue->addWidget(m_videoListView, 1);
    // The list's counts and the run's files and time left share a line, so the smallest window
    // stays within half a screen.
    auto* lines = new QHBoxLayout;
    lines->addWidget(m_listStatusLine, 1);
    lines->addWidget(m_batchLine);
    queue->addLayout(lines);
    queue->addWidget(m_progressBar);
    // How many at once sits beside Start, which it governs, and costs no row of its own.
    auto* start = new QHBoxLayout;
    start->addWidget(m_filesAtOnce);
    start->addWidget(m_startStampingButton, 1);
    queue->addLayout(start);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(choicesArea);
    layout->addLayout(queue, 1);

    // Tab follows the window from top to bottom, choices first.
    QWidget* previous = m_stampTextEdit;
    for (QWidget* next : std::initializer_list<QWidget*>{m_stampKindBox,
                                                         m_helpButton,
                                                         m_fontButton,
                                                         m_sizePointsOption,
                                                         m_sizePercentOption,
                                                         m_sizePercentBox,
                                                         m_fontColorButton,
                                                         m_boxColorOption,
                                                         m_transparentOption,
                                                         m_boxColorButton,
                                                         m_positionBox,
                                                         m_saveBesideSourceOption,
                                                         m_saveToFolderOption,
                                                         m_outputFolderEdit,
                                                         m_outputFolderButton,
                                                         m_qualityBox,
                                                         m_showMillisecondsBox,
                                                         m_clockCorrectionEdit,
                                                         m_fullSizeButton,
                                                         m_addFilesButton,
                                                         m_addFolderButton,
                                                         m_clearListButton,
                                                         m_loadSamplesButton,
                                                         m_videoListView,
                                                         m_filesAtOnce->spinBox(),
                                                         m_startStampingButton}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void MainWindow::describeControls() {
    // What each control is called by a screen reader, and what its tooltip says it does.
    const struct {
        QWidget* control;
        const char* name;
        const char* does;
    } descriptions[] = {
        {m_stampTextEdit, "Stamp text",
         "The text to stamp, shown in the stamp's font, size and colour; for the other kinds a "
         "preview of the stamp. Tab moves on."},
        {m_stampKindBox, "Stamp kind",
         "What to stamp: your own text, the time or date of the run, the file's name or path, "
         "one of the file's dates, or a clock that runs with the video"},
        {m_helpButton, "Help", "Explains the stamp kinds, where the results go and the keys"},
        {m_fontButton, "Change Font", "Chooses the font and size of the stamp"},
        {m_sizePointsOption, "Size in points", "The stamp is as large as the font's size"},
        {m_sizePercentOption, "Size as a share of the video's height",
         "The stamp's size follows each video's height, so large and small videos look alike"},
        {m_sizePercentBox, "Share of the video's height", "How tall the stamp's text is"},
        {m_clockCorrectionEdit, "Clock correction",
         "Added to the recording's start that the running clocks count from, for a camera "
         "whose clock was wrong: -1:00:00 for one an hour ahead, +2:00:00:00 for one two days "
         "behind"},
        {m_fontColorSwatch, "Font colour", "The colour of the stamp's text"},
        {m_fontColorButton, "Change font colour", "Chooses the colour of the stamp's text"},
        {m_boxColorOption, "This color", "Draws the stamp on a box of the colour beside"},
        {m_boxColorSwatch, "Box colour", "The colour of the box behind the stamp"},
        {m_transparentOption, "Transparent", "Draws the stamp's text straight on the picture"},
        {m_boxColorButton, "Change box colour", "Chooses the colour of the box behind the stamp"},
        {m_positionBox, "Location of stamp", "Where on the picture the stamp goes"},
        {m_saveBesideSourceOption, "Save results in folder of original file",
         "Writes each stamped video next to its original, as NAME_Stamped"},
        {m_saveToFolderOption, "Save results to this folder",
         "Writes the stamped videos into the folder below"},
        {m_outputFolderEdit, "Output folder", "The folder the stamped videos are written to"},
        {m_outputFolderButton, "Browse for the output folder",
         "Chooses the folder the stamped videos are written to"},
        {m_qualityBox, "Video quality",
         "How the stamped video is encoded: like the source (its look at about its size), "
         "smaller files at some loss, or visually lossless whatever the size"},
        {m_showMillisecondsBox, "Show Milliseconds",
         "Kept with your choices; the stamps are the same either way"},
        {m_fullSizeButton, "View at Full Size",
         "Shows the preview at the video's own size in a window of its own (or double-click "
         "the preview)"},
        {m_addFilesButton, "Add Video Files", "Chooses video files to add to the list"},
        {m_addFolderButton, "Add All Videos In Folder",
         "Adds the files of one extension from a folder and every folder below it"},
        {m_clearListButton, "Clear List", "Removes every file from the list"},
        {m_loadSamplesButton, "Load Sample/Example Files",
         "Adds the sample videos that come with the program"},
        {m_videoListView, "Video list", nullptr},
        {m_progressBar, "Progress", "How far the run has come"},
        {m_listKeys, "List keys",
         "Delete removes the selected files, Ctrl+Z undoes the last removal, clearing or move; "
         "the right mouse button opens the list's menu"},
        {m_batchLine, "Files and time left",
         "Which file is being stamped and about how long the rest takes"},
        {m_startStampingButton, "Start Stamping", nullptr},
    };
    for (const auto& description : descriptions) {
        description.control->setAccessibleName(QString::fromUtf8(description.name));
        if (description.does)
            description.control->setToolTip(QString::fromUtf8(description.does));
    }
    showRunButton(false);
}

void MainWindow::connectHandlers() {
    connect(m_positionBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_settings.WriteSetting(keys::Position, m_positionBox->itemText(index));
    });
    connect(m_stampKindBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_settings.WriteSetting(keys::StampKind, m_stampKindBox->itemText(index));
        refreshStampText(true);
    });
    connect(m_qualityBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_settings.WriteSetting(keys::Quality, QualityName(index));
    });
    connect(m_stampTextEdit, &QPlainTextEdit::textChanged, this, [this] {
        m_settings.WriteSetting(keys::StampText, m_stampTextEdit->toPlainText());
        keepOwnText();
    });
    connectSizeAndClock();
    connect(m_outputFolderEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_settings.WriteSetting(keys::OutputFolder, text); });
    connect(m_transparentOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_settings.WriteSetting(keys::BackgroundType, QStringLiteral("1"));
    });
    connect(m_boxColorOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_settings.WriteSetting(keys::BackgroundType, QStringLiteral("2"));
    });
    connect(m_showMillisecondsBox, &QCheckBox::stateChanged, this, [this] {
        m_settings.WriteSetting(keys::ShowMilliseconds, m_showMillisecondsBox->isChecked()
                                                            ? QStringLiteral("1")
                                                            : QStringLiteral("0"));
    });
    for (QRadioButton* option : {m_saveToFolderOption, m_saveBesideSourceOption})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                writeSaveOptions();
        });

    connect(m_addFilesButton, &QPushButton::clicked, this, &MainWindow::addFilesClicked);
    connect(m_startStampingButton, &QPushButton::clicked, this, &MainWindow::startStampingClicked);
    connect(m_addFolderButton, &QPushButton::clicked, this, &MainWindow::addFolderClicked);
    connect(m_loadSamplesButton, &QPushButton::clicked, this, &MainWindow::loadSamplesClicked);
    connect(m_outputFolderButton, &QPushButton::clicked, this, &MainWindow::outputFolderClicked);
    connect(m_boxColorButton, &QPushButton::clicked, this, &MainWindow::boxColorClicked);
    connect(m_fontButton, &QPushButton::clicked, this, &MainWindow::fontClicked);
    connect(m_clearListButton, &QPushButton::clicked, this, &MainWindow::clearListClicked);
    connect(m_videoListView, &VideoListView::folderWanted, this, &MainWindow::showFolder);
    connect(m_videoListView, &VideoListView::encoderMessagesWanted, this, [this](quint64 key) {
        const int row = m_videoList.rowOf(key);
        if (row < 0)
            return;
        const QByteArray messages =
            m_videoList.index(row).data(VideoList::EncoderMessagesRole).toByteArray();
        (new EncoderMessagesDialog(m_videoList.textAt(row), messages, this))->show();
    });
    connect(m_fontColorButton, &QPushButton::clicked, this, &MainWindow::fontColorClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &MainWindow::helpClicked);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &MainWindow::stopStamping);
    connect(m_videoListView, &VideoListView::pathsDropped, this, &MainWindow::queueDropped);
    connect(&m_scanner, &FolderScanner::busyChanged, this, &MainWindow::holdBusy);
}

void MainWindow::writeSaveOptions() {
    const auto truth = [](bool on) {
        return on ? QStringLiteral("True") : QStringLiteral("False");
    };
    m_settings.WriteSetting(keys::SaveToChosenFolder, truth(m_saveToFolderOption->isChecked()));
    m_settings.WriteSetting(keys::SaveBesideSource, truth(m_saveBesideSourceOption->isChecked()));
    m_outputFolderRow->setEnabled(m_saveToFolderOption->isChecked());
}

void MainWindow::restoreSaveOptions(bool saveToFolder, bool saveBesideSource) {
    // Restored one after the other, as stored: both may end up clear, and then the chosen
    // folder is used.
    for (QRadioButton* option : {m_saveToFolderOption, m_saveBesideSourceOption})
        option->setAutoExclusive(false);
    m_saveToFolderOption->setChecked(saveToFolder);
    if (saveBesideSource) {
        m_saveBesideSourceOption->setChecked(true);
        m_saveToFolderOption->setChecked(false);
    } else {
        m_saveBesideSourceOption->setChecked(false);
    }
    for (QRadioButton* option : {m_saveToFolderOption, m_saveBesideSourceOption})
        option->setAutoExclusive(true);
}

void MainWindow::installHoverPointer() {
    setMouseTracking(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{this,
                                                           m_fontColorFrame,
                                                           m_positionFrame,
                                                           m_backgroundFrame,
                                                           m_outputFolderRow,
                                                           m_stampTextFrame,
                                                           m_timeOptionFrame,
                                                           m_saveOptionFrame,
                                                           m_stampKindFrame,
                                                           m_outputFolderEdit,
                                                           m_stampTextEdit,
                                                           m_boxColorSwatch,
                                                           m_fontColorSwatch,
                                                           m_addFilesButton,
                                                           m_startStampingButton,
                                                           m_addFolderButton,
                                                           m_outputFolderButton,
                                                           m_boxColorButton,
                                                           m_fontButton,
                                                           m_clearListButton,
                                                           m_loadSamplesButton,
                                                           m_fontColorButton})
        widget->installEventFilter(this);
}

void MainWindow::routeFrameMnemonics() {
    // A frame's own choice would be the control focused in it last, or the first in the
    // order the controls were made: the mnemonic of a caption lands on what the caption names.
    for (QGroupBox* frame :
         {m_fontFrame, m_stampTextFrame, m_stampKindFrame, m_backgroundFrame, m_fontColorFrame,
          m_positionFrame, m_saveOptionFrame, m_timeOptionFrame})
        frame->installEventFilter(this);
}

QWidget* MainWindow::namedByFrame(QObject* frame) const {
    const auto checkedOf = [](QRadioButton* first, QRadioButton* second) -> QWidget* {
        return second->isChecked() ? second : first;
    };
    if (frame == m_fontFrame)
        return m_fontButton;
    if (frame == m_stampTextFrame)
        return m_stampTextEdit;
    if (frame == m_stampKindFrame)
        return m_stampKindBox;
    if (frame == m_backgroundFrame)
        return checkedOf(m_boxColorOption, m_transparentOption);
    if (frame == m_fontColorFrame)
        return m_fontColorButton;
    if (frame == m_positionFrame)
        return m_positionBox;
    if (frame == m_saveOptionFrame)
        return m_outputFolderEdit->isEnabled()
                   ? static_cast<QWidget*>(m_outputFolderEdit)
                   : checkedOf(m_saveToFolderOption, m_saveBesideSourceOption);
    if (frame == m_timeOptionFrame)
        return m_showMillisecondsBox;
    return nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_stampPreview) {
        if (event->type() != QEvent::MouseButtonDblClick)
            return QWidget::eventFilter(watched, event);
        showFullSizePreview();
        return true;
    }
    if (event->type() == QEvent::Shortcut) {
        if (QWidget* named = namedByFrame(watched)) {
            named->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    if (watched == m_stampTextEdit && event->type() == QEvent::KeyPress) {
        // Tab with any modifier (Ctrl+Tab too) moves the focus; none becomes part of a stamp.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            const bool back = key == Qt::Key_Backtab ||
                              static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
            focusNextPrevChild(!back);
            return true;
        }
    }
    const bool moved = event->type() == QEvent::Enter || event->type() == QEvent::MouseMove;
    if (moved && !isBusy()) {
        const bool hand =
            qobject_cast<QPushButton*>(watched) || qobject_cast<ColorSwatch*>(watched);
        setCursor(hand ? m_handPointer : QCursor(Qt::ArrowCursor));
    }
    return QWidget::eventFilter(watched, event);
}

QString MainWindow::dataFile(const QString& name) const {
    return dataFilePath(m_programFolder, name);
}

void MainWindow::showStampColor() {
    QPalette colors = m_stampTextEdit->palette();
    colors.setColor(QPalette::Text, toQColor(m_fontColorSwatch->color()));
    m_stampTextEdit->setPalette(colors);
}

bool MainWindow::isBusy() const {
    return m_busyHolds > 0;
}

void MainWindow::holdBusy(bool hold) {
    m_busyHolds += hold ? 1 : -1;
    setCursor(m_busyHolds > 0 ? Qt::WaitCursor : Qt::ArrowCursor);
}

void MainWindow::refreshStampText(bool resetOwnText, const std::optional<QString>& subject) {
    const std::optional<QString> file = m_videoList.count() == 0 ? std::nullopt
                                        : subject                ? subject
                                                                 : m_videoListView->subjectEntry();
    const QString current = m_stampTextEdit->toPlainText();
    const int kind = m_stampKindBox->currentIndex();
    const QString text =
        resetOwnText && isOwnTextKind(kind)
            ? savedOwnText(kind)
            : orvelle::StampCombo(kind, m_showMillisecondsBox->isChecked(), current, resetOwnText,
                                  file, m_reporter, QDateTime::currentDateTime(), QLocale(),
                                  clockCorrectionSeconds());
    writeStampText(text);
}

StampOptions MainWindow::readOptions() {
    StampOptions options;
    options.SaveToFolder = !m_saveBesideSourceOption->isChecked();
    options.OutputFolder = m_outputFolderEdit->text();
    options.Position = m_positionBox->currentText();
    options.FontName = m_stampTextEdit->font().family();
    options.FontSize = int(roundHalfEven(m_stampTextEdit->font().pointSizeF()));
    options.FontSizePercent = m_sizePercentOption->isChecked() ? m_sizePercentBox->value() : 0;
    options.ClockCorrectionSeconds = clockCorrectionSeconds();
    options.StampText = m_stampTextEdit->toPlainText();
    options.StampKind = m_stampKindBox->currentIndex();
    options.ShowMilliseconds = m_showMillisecondsBox->isChecked();
    options.BackgroundType =
        m_boxColorOption->isChecked() ? StampOptions::SolidBox : StampOptions::Transparent;
    options.FontColor = m_fontColorSwatch->color();
    options.BoxColor = m_boxColorSwatch->color();
    options.Quality = m_qualityBox->currentIndex();
    return options;
}

void MainWindow::writeStampText(const QString& text) {
    if (text == m_stampTextEdit->toPlainText())
        return;
    const QScopedValueRollback<bool> writing(m_writingStampText, true);
    m_stampTextEdit->setPlainText(text);
}

void MainWindow::showMessage(const QString& text) {
    m_dialogs.message(m_applicationTitle, text, Dialogs::Icon::None);
}

void MainWindow::clearListClicked() {
    // A long list took work to gather: the user says so before it goes (and can undo it).
    if (!isBusy() && m_videoList.count() > kClearWithoutAsking &&
        !m_dialogs.askBetween(
            m_applicationTitle,
            QStringLiteral("Remove all %1 files from the list?").arg(m_videoList.count()),
            QStringLiteral("Clear List"), QStringLiteral("Keep")))
        return;
    GuardedProcedure(m_reporter, formLocation("PushButton7_Click")).step(2, [this] {
        m_videoListView->Clear();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_run->isRunning()) {
        if (!m_dialogs.askBetween(m_applicationTitle, QStringLiteral("Stop stamping and close?"),
                                  QStringLiteral("Stop and close"),
                                  QStringLiteral("Keep stamping"))) {
            event->ignore();
            return;
        }
        // The run ends the encoder, removes its partial output and, closing, shows nothing.
        // The question holds nothing up: an encoder that ended while it was open has had its
        // result checked and put in place already.
        m_run->requestStop();
    }
    m_closing = true;
    m_scanner.stop();
    storePlacement();
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!std::exchange(m_frameKeptOnScreen, true))
        QTimer::singleShot(0, this, &MainWindow::keepFrameOnScreen);
}

void MainWindow::settingsNotWritable(const QString& file) {
    m_dialogs.message(m_applicationTitle,
                      QStringLiteral("Your choices cannot be saved: the settings file %1 cannot "
                                     "be written. They stay in effect until the program is "
                                     "closed.")
                          .arg(QDir::toNativeSeparators(file)),
                      Dialogs::Icon::Warning);
}

} // namespace orvelle
