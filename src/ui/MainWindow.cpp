#include "ui/MainWindow.h"

#include "engine/StampTextResolver.h"
#include "platform/DataFiles.h"
#include "platform/GuardedProcedure.h"
#include "platform/Rounding.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/ColorSwatch.h"
#include "ui/Dialogs.h"
#include "ui/VideoListView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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

} // namespace

MainWindow::MainWindow(SettingsStore& settings, Dialogs& dialogs, const QString& programFolder,
                       QWidget* parent)
    : QWidget(parent),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : programFolder),
      m_settings(settings), m_dialogs(dialogs), m_reporter(dialogs), m_run(*this),
      m_handPointer(Qt::PointingHandCursor) {
    setObjectName(QStringLiteral("Form1"));
    buildControls();
    connectHandlers();
    installHoverPointer();
    Form_Load();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    buildStampTextFrames();
    buildLookFrames();
    buildSaveFrames();
    buildQueueControls();
    arrangeControls();
}

void MainWindow::buildStampTextFrames() {
    m_fontButton = named<QPushButton>("PushButton6", QStringLiteral("Change Font"));
    auto* fontLayout = new QVBoxLayout;
    fontLayout->addWidget(m_fontButton);
    m_fontFrame = frame("Frame3", QStringLiteral("Font Style and Size"), fontLayout);

    m_stampTextEdit = named<QPlainTextEdit>("Text5");
    m_stampTextEdit->setPlainText(QStringLiteral("AAaaBBbbCCcc\n"));
    auto* textLayout = new QVBoxLayout;
    textLayout->addWidget(m_stampTextEdit);
    m_stampTextFrame = frame("Frame7", QStringLiteral("Stamp Text"), textLayout);

    m_stampKindBox = named<QComboBox>("Combo6");
    m_helpButton = named<QPushButton>("PushButton11", QStringLiteral("Help"));
    auto* kindLayout = new QHBoxLayout;
    kindLayout->addWidget(m_stampKindBox, 1);
    kindLayout->addWidget(m_helpButton);
    m_stampKindFrame =
        frame("Frame10", QStringLiteral("Stamp Text / Time / Date / Filename"), kindLayout);
}

void MainWindow::buildLookFrames() {
    m_boxColorSwatch = named<ColorSwatch>("Picture1");
    m_boxColorOption = named<QRadioButton>("Option2", QStringLiteral("This color:"));
    m_transparentOption = named<QRadioButton>("Option1", QStringLiteral("Transparent"));
    m_transparentOption->setChecked(true);
    m_boxColorButton = named<QPushButton>("PushButton5", QStringLiteral("Change Color"));
    auto* backgroundLayout = new QGridLayout;
    backgroundLayout->addWidget(m_boxColorOption, 0, 0);
    backgroundLayout->addWidget(m_boxColorSwatch, 0, 1);
    backgroundLayout->addWidget(m_transparentOption, 1, 0);
    backgroundLayout->addWidget(m_boxColorButton, 1, 1);
    m_backgroundFrame = frame("Frame4", QStringLiteral("Stamp Background Color"), backgroundLayout);

    m_fontColorSwatch = named<ColorSwatch>("Picture2");
    m_fontColorButton = named<QPushButton>("PushButton10", QStringLiteral("Change Color"));
    auto* colorLayout = new QHBoxLayout;
    colorLayout->addWidget(m_fontColorSwatch);
    colorLayout->addWidget(m_fontColorButton);
    m_fontColorFrame = frame("Frame1", QStringLiteral("Font Color"), colorLayout);

    m_positionBox = named<QComboBox>("Combo2");
    auto* positionLayout = new QVBoxLayout;
    positionLayout->addWidget(m_positionBox);
    m_positionFrame = frame("Frame2", QStringLiteral("Location Of Stamp"), positionLayout);
}

void MainWindow::buildSaveFrames() {
    m_outputFolderEdit = named<QLineEdit>("Text1");
    m_outputFolderButton = named<QPushButton>("PushButton4", QStringLiteral("..."));
    m_outputFolderRow = named<QFrame>("Frame6");
    auto* folderLayout = new QHBoxLayout(m_outputFolderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(m_outputFolderEdit, 1);
    folderLayout->addWidget(m_outputFolderButton);
    m_saveBesideSourceOption =
        named<QRadioButton>("Option9", QStringLiteral("Save results in folder of original file"));
    m_saveToFolderOption =
        named<QRadioButton>("Option8", QStringLiteral("Save results to this folder:"));
    m_saveToFolderOption->setChecked(true);
    auto* saveLayout = new QVBoxLayout;
    saveLayout->addWidget(m_saveBesideSourceOption);
    saveLayout->addWidget(m_saveToFolderOption);
    saveLayout->addWidget(m_outputFolderRow);
    m_saveOptionFrame = frame("Frame9", QStringLiteral("Save Option"), saveLayout);

    m_showMillisecondsBox = named<QCheckBox>("Check1", QStringLiteral("Show Milliseconds"));
    auto* timeLayout = new QVBoxLayout;
    timeLayout->addWidget(m_showMillisecondsBox);
    m_timeOptionFrame = frame("Frame8", QStringLiteral("Time Option"), timeLayout);
}

void MainWindow::buildQueueControls() {
    m_videoListView = new VideoListView(
        m_videoList, [this] { return isBusy(); }, m_programFolder);
    m_videoListView->setObjectName(QStringLiteral("ListView1"));
    m_progressBar = named<CaptionedProgressBar>("ProgressBar1");
    m_addFilesButton = named<QPushButton>("PushButton1", QStringLiteral("Add Video File(s)"));
    m_addFolderButton =
        named<QPushButton>("PushButton3", QStringLiteral("Add All Video(s) In Folder"));
    m_clearListButton = named<QPushButton>("PushButton7", QStringLiteral("Clear List"));
    m_loadSamplesButton =
        named<QPushButton>("PushButton8", QStringLiteral("Load Sample/Example Files"));
    m_startStampingButton = named<QPushButton>("PushButton2", QStringLiteral("Start Stamping"));
}

void MainWindow::arrangeControls() {
    auto* choices = new QGridLayout;
    choices->addWidget(m_stampTextFrame, 0, 0, 1, 2);
    choices->addWidget(m_stampKindFrame, 1, 0, 1, 2);
    choices->addWidget(m_fontFrame, 2, 0);
    choices->addWidget(m_fontColorFrame, 2, 1);
    choices->addWidget(m_backgroundFrame, 3, 0);
    choices->addWidget(m_positionFrame, 3, 1);
    choices->addWidget(m_saveOptionFrame, 4, 0);
    choices->addWidget(m_timeOptionFrame, 4, 1);

    auto* listButtons = new QHBoxLayout;
    for (QPushButton* button :
         {m_addFilesButton, m_addFolderButton, m_clearListButton, m_loadSamplesButton})
        listButtons->addWidget(button);
    auto* queue = new QVBoxLayout;
    queue->addLayout(listButtons);
    queue->addWidget(m_videoListView, 1);
    queue->addWidget(m_progressBar);
    queue->addWidget(m_startStampingButton);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(queue, 1);
    resize(1100, 600);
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
    connect(m_stampTextEdit, &QPlainTextEdit::textChanged, this,
            [this] { m_settings.WriteSetting(keys::StampText, m_stampTextEdit->toPlainText()); });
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
    connect(m_fontColorButton, &QPushButton::clicked, this, &MainWindow::fontColorClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &MainWindow::helpClicked);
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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
    const QString text = orvelle::StampCombo(m_stampKindBox->currentIndex(), current, resetOwnText,
                                             file, m_reporter);
    if (text != current)
        m_stampTextEdit->setPlainText(text);
}

StampOptions MainWindow::readOptions() {
    StampOptions options;
    options.SaveToFolder = !m_saveBesideSourceOption->isChecked();
    options.OutputFolder = m_outputFolderEdit->text();
    options.Position = m_positionBox->currentText();
    options.FontName = m_stampTextEdit->font().family();
    options.FontSize = int(roundHalfEven(m_stampTextEdit->font().pointSizeF()));
    options.StampText = m_stampTextEdit->toPlainText();
    options.StampKind = m_stampKindBox->currentIndex();
    options.BackgroundType =
        m_boxColorOption->isChecked() ? StampOptions::SolidBox : StampOptions::Transparent;
    options.FontColor = m_fontColorSwatch->color();
    options.BoxColor = m_boxColorSwatch->color();
    return options;
}

void MainWindow::setStampText(const QString& text) {
    m_stampTextEdit->setPlainText(text);
}

ProgressDisplay& MainWindow::progress() {
    return *m_progressBar;
}

void MainWindow::setBusy(bool busy) {
    // The run raises its busy state once per file; it holds one count however often.
    if (busy != m_runHoldsBusy) {
        m_runHoldsBusy = busy;
        holdBusy(busy);
    }
}

void MainWindow::showMessage(const QString& text) {
    m_dialogs.message(m_applicationTitle, text, Dialogs::Icon::None);
}

void MainWindow::startStampingClicked() {
    m_run.start();
}

void MainWindow::clearListClicked() {
    GuardedProcedure(m_reporter, formLocation("PushButton7_Click")).step(2, [this] {
        m_videoListView->Clear();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing during a run ends the encoder; the run removes its partial output and ends.
    if (m_run.isRunning())
        m_run.requestStop();
    m_closing = true;
    m_videoListView->stopScans();
    event->accept();
}

} // namespace orvelle
