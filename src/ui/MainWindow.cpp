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
    m_pushButton6 = named<QPushButton>("PushButton6", QStringLiteral("Change Font"));
    auto* fontLayout = new QVBoxLayout;
    fontLayout->addWidget(m_pushButton6);
    m_frame3 = frame("Frame3", QStringLiteral("Font Style and Size"), fontLayout);

    m_text5 = named<QPlainTextEdit>("Text5");
    m_text5->setPlainText(QStringLiteral("AAaaBBbbCCcc\n"));
    auto* textLayout = new QVBoxLayout;
    textLayout->addWidget(m_text5);
    m_frame7 = frame("Frame7", QStringLiteral("Stamp Text"), textLayout);

    m_combo6 = named<QComboBox>("Combo6");
    m_pushButton11 = named<QPushButton>("PushButton11", QStringLiteral("Help"));
    auto* kindLayout = new QHBoxLayout;
    kindLayout->addWidget(m_combo6, 1);
    kindLayout->addWidget(m_pushButton11);
    m_frame10 = frame("Frame10", QStringLiteral("Stamp Text / Time / Date / Filename"), kindLayout);

    m_text1 = named<QLineEdit>("Text1");
    m_pushButton4 = named<QPushButton>("PushButton4", QStringLiteral("..."));
    m_frame6 = named<QFrame>("Frame6");
    auto* folderLayout = new QHBoxLayout(m_frame6);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(m_text1, 1);
    folderLayout->addWidget(m_pushButton4);
    m_option9 =
        named<QRadioButton>("Option9", QStringLiteral("Save results in folder of original file"));
    m_option8 = named<QRadioButton>("Option8", QStringLiteral("Save results to this folder:"));
    m_option8->setChecked(true);
    auto* saveLayout = new QVBoxLayout;
    saveLayout->addWidget(m_option9);
    saveLayout->addWidget(m_option8);
    saveLayout->addWidget(m_frame6);
    m_frame9 = frame("Frame9", QStringLiteral("Save Option"), saveLayout);

    m_check1 = named<QCheckBox>("Check1", QStringLiteral("Show Milliseconds"));
    auto* timeLayout = new QVBoxLayout;
    timeLayout->addWidget(m_check1);
    m_frame8 = frame("Frame8", QStringLiteral("Time Option"), timeLayout);

    m_picture1 = named<ColorSwatch>("Picture1");
    m_option2 = named<QRadioButton>("Option2", QStringLiteral("This color:"));
    m_option1 = named<QRadioButton>("Option1", QStringLiteral("Transparent"));
    m_option1->setChecked(true);
    m_pushButton5 = named<QPushButton>("PushButton5", QStringLiteral("Change Color"));
    auto* backgroundLayout = new QGridLayout;
    backgroundLayout->addWidget(m_option2, 0, 0);
    backgroundLayout->addWidget(m_picture1, 0, 1);
    backgroundLayout->addWidget(m_option1, 1, 0);
    backgroundLayout->addWidget(m_pushButton5, 1, 1);
    m_frame4 = frame("Frame4", QStringLiteral("Stamp Background Color"), backgroundLayout);

    m_picture2 = named<ColorSwatch>("Picture2");
    m_pushButton10 = named<QPushButton>("PushButton10", QStringLiteral("Change Color"));
    auto* colorLayout = new QHBoxLayout;
    colorLayout->addWidget(m_picture2);
    colorLayout->addWidget(m_pushButton10);
    m_frame1 = frame("Frame1", QStringLiteral("Font Color"), colorLayout);

    m_combo2 = named<QComboBox>("Combo2");
    auto* positionLayout = new QVBoxLayout;
    positionLayout->addWidget(m_combo2);
    m_frame2 = frame("Frame2", QStringLiteral("Location Of Stamp"), positionLayout);

    m_listView1 = new VideoListView(
        m_videoList, [this] { return isBusy(); }, m_programFolder);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_progressBar1 = named<CaptionedProgressBar>("ProgressBar1");
    m_pushButton1 = named<QPushButton>("PushButton1", QStringLiteral("Add Video File(s)"));
    m_pushButton3 = named<QPushButton>("PushButton3", QStringLiteral("Add All Video(s) In Folder"));
    m_pushButton7 = named<QPushButton>("PushButton7", QStringLiteral("Clear List"));
    m_pushButton8 = named<QPushButton>("PushButton8", QStringLiteral("Load Sample/Example Files"));
    m_pushButton2 = named<QPushButton>("PushButton2", QStringLiteral("Start Stamping"));

    auto* choices = new QGridLayout;
    choices->addWidget(m_frame7, 0, 0, 1, 2);
    choices->addWidget(m_frame10, 1, 0, 1, 2);
    choices->addWidget(m_frame3, 2, 0);
    choices->addWidget(m_frame1, 2, 1);
    choices->addWidget(m_frame4, 3, 0);
    choices->addWidget(m_frame2, 3, 1);
    choices->addWidget(m_frame9, 4, 0);
    choices->addWidget(m_frame8, 4, 1);

    auto* listButtons = new QHBoxLayout;
    for (QPushButton* button : {m_pushButton1, m_pushButton3, m_pushButton7, m_pushButton8})
        listButtons->addWidget(button);
    auto* queue = new QVBoxLayout;
    queue->addLayout(listButtons);
    queue->addWidget(m_listView1, 1);
    queue->addWidget(m_progressBar1);
    queue->addWidget(m_pushButton2);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(queue, 1);
    resize(1100, 600);
}

void MainWindow::connectHandlers() {
    connect(m_combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_settings.WriteSetting(keys::Position, m_combo2->itemText(index));
    });
    connect(m_combo6, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_settings.WriteSetting(keys::Combo6, m_combo6->itemText(index));
        StampCombo(true);
    });
    connect(m_text5, &QPlainTextEdit::textChanged, this,
            [this] { m_settings.WriteSetting(keys::Text5, m_text5->toPlainText()); });
    connect(m_text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_settings.WriteSetting(keys::OutputFolder, text); });
    connect(m_option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_settings.WriteSetting(keys::BackgroundType, QStringLiteral("1"));
    });
    connect(m_option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_settings.WriteSetting(keys::BackgroundType, QStringLiteral("2"));
    });
    connect(m_check1, &QCheckBox::stateChanged, this, [this] {
        m_settings.WriteSetting(keys::Check1,
                                m_check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    for (QRadioButton* option : {m_option8, m_option9})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                writeSaveOptions();
        });

    connect(m_pushButton1, &QPushButton::clicked, this, &MainWindow::PushButton1_Click);
    connect(m_pushButton2, &QPushButton::clicked, this, &MainWindow::PushButton2_Click);
    connect(m_pushButton3, &QPushButton::clicked, this, &MainWindow::PushButton3_Click);
    connect(m_pushButton8, &QPushButton::clicked, this, &MainWindow::PushButton8_Click);
    connect(m_pushButton4, &QPushButton::clicked, this, &MainWindow::PushButton4_Click);
    connect(m_pushButton5, &QPushButton::clicked, this, &MainWindow::PushButton5_Click);
    connect(m_pushButton6, &QPushButton::clicked, this, &MainWindow::PushButton6_Click);
    connect(m_pushButton7, &QPushButton::clicked, this, &MainWindow::PushButton7_Click);
    connect(m_pushButton10, &QPushButton::clicked, this, &MainWindow::PushButton10_Click);
    connect(m_pushButton11, &QPushButton::clicked, this, &MainWindow::PushButton11_Click);
}

void MainWindow::writeSaveOptions() {
    const auto truth = [](bool on) {
        return on ? QStringLiteral("True") : QStringLiteral("False");
    };
    m_settings.WriteSetting(keys::Option8, truth(m_option8->isChecked()));
    m_settings.WriteSetting(keys::Option9, truth(m_option9->isChecked()));
    m_frame6->setEnabled(m_option8->isChecked());
}

void MainWindow::restoreSaveOptions(bool option8, bool option9) {
    // Restored one after the other, as stored: both may end up clear, and then the chosen
    // folder is used.
    for (QRadioButton* option : {m_option8, m_option9})
        option->setAutoExclusive(false);
    m_option8->setChecked(option8);
    if (option9) {
        m_option9->setChecked(true);
        m_option8->setChecked(false);
    } else {
        m_option9->setChecked(false);
    }
    for (QRadioButton* option : {m_option8, m_option9})
        option->setAutoExclusive(true);
}

void MainWindow::installHoverPointer() {
    setMouseTracking(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             this,          m_frame1,      m_frame2,      m_frame4,      m_frame6,
             m_frame7,      m_frame8,      m_frame9,      m_frame10,     m_text1,
             m_text5,       m_picture1,    m_picture2,    m_pushButton1, m_pushButton2,
             m_pushButton3, m_pushButton4, m_pushButton5, m_pushButton6, m_pushButton7,
             m_pushButton8, m_pushButton10})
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
    QPalette colors = m_text5->palette();
    colors.setColor(QPalette::Text, toQColor(m_picture2->color()));
    m_text5->setPalette(colors);
}

bool MainWindow::isBusy() const {
    return m_busyHolds > 0;
}

void MainWindow::holdBusy(bool hold) {
    m_busyHolds += hold ? 1 : -1;
    setCursor(m_busyHolds > 0 ? Qt::WaitCursor : Qt::ArrowCursor);
}

void MainWindow::StampCombo(bool resetOwnText, const std::optional<QString>& subject) {
    const std::optional<QString> file = m_videoList.count() == 0 ? std::nullopt
                                        : subject                ? subject
                                                                 : m_listView1->subjectEntry();
    const QString current = m_text5->toPlainText();
    const QString text =
        orvelle::StampCombo(m_combo6->currentIndex(), current, resetOwnText, file, m_reporter);
    if (text != current)
        m_text5->setPlainText(text);
}

StampOptions MainWindow::readOptions() {
    StampOptions options;
    options.SaveToFolder = !m_option9->isChecked();
    options.OutputFolder = m_text1->text();
    options.Position = m_combo2->currentText();
    options.FontName = m_text5->font().family();
    options.FontSize = int(roundHalfEven(m_text5->font().pointSizeF()));
    options.StampText = m_text5->toPlainText();
    options.StampKind = m_combo6->currentIndex();
    options.BackgroundType =
        m_option2->isChecked() ? StampOptions::SolidBox : StampOptions::Transparent;
    options.FontColor = m_picture2->color();
    options.BoxColor = m_picture1->color();
    return options;
}

void MainWindow::setStampText(const QString& text) {
    m_text5->setPlainText(text);
}

ProgressDisplay& MainWindow::progress() {
    return *m_progressBar1;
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

void MainWindow::PushButton2_Click() {
    m_run.start();
}

void MainWindow::PushButton7_Click() {
    GuardedProcedure(m_reporter, QStringLiteral("in Vantrel2021/08/31.Form1.PushButton7_Click "))
        .step(2, [this] { m_listView1->Clear(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing during a run ends the encoder; the run removes its partial output and ends.
    if (m_run.isRunning())
        m_run.requestStop();
    event->accept();
}

} // namespace orvelle
