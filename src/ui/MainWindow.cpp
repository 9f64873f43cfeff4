#include "ui/MainWindow.h"

#include "platform/DataFiles.h"
#include "platform/Failure.h"
#include "platform/FileOps.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/ColorSwatch.h"
#include "ui/Dialogs.h"
#include "ui/ElidedLabel.h"
#include "ui/FilesAtOnceChoice.h"
#include "ui/ListStatusLine.h"
#include "ui/StartupSteps.h"
#include "ui/VideoListView.h"
#include "ui/choices/LookChoices.h"
#include "ui/choices/SavingChoices.h"
#include "ui/choices/StampTextChoices.h"
#include "ui/preview/PreviewPanel.h"
#include "ui/queue/QueuePanel.h"
#include "ui/run/RunPanel.h"
#include "ui/stamps/StampInChoices.h"
#include "ui/stamps/StampsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Resources of a static library are registered by hand, outside any namespace.
static void registerResources() {
    Q_INIT_RESOURCE(orvelle);
}

namespace orvelle {

const QString MainWindow::kProductName = QStringLiteral("Orvelle");

namespace {

// Moving over these sets the window's pointer: the hand over buttons and swatches, else the
// arrow.
const char* const kHoverControls[] = {
    "Frame1",      "Frame2",      "Frame4",      "Frame6",      "Frame7",      "Frame8",
    "Frame9",      "Frame10",     "Text1",       "Text5",       "Picture1",    "Picture2",
    "PushButton1", "PushButton2", "PushButton3", "PushButton4", "PushButton5", "PushButton6",
    "PushButton7", "PushButton8", "PushButton10"};

} // namespace

MainWindow::MainWindow(SettingsStore& settings, Dialogs& dialogs, const QString& programFolder,
                       QWidget* parent)
    : QWidget(parent),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : programFolder),
      m_settings(settings), m_dialogs(dialogs), m_reporter(dialogs),
      m_handPointer(Qt::PointingHandCursor), m_placement(*this, settings) {
    setObjectName(QStringLiteral("Form1"));
    m_settings.setWriteFailureHandler([this](const QString& file) {
        // Said after the change that found it is done, never in the middle of typing.
        QMetaObject::invokeMethod(
            this, [this, file] { settingsNotWritable(file); }, Qt::QueuedConnection);
    });
    makeParts();
    arrangeControls();
    setTabOrder();
    wireParts();
    installHoverPointer();
    Form_Load();
    m_placement.restore();
}

MainWindow::~MainWindow() {
    m_settings.setWriteFailureHandler({});
}

void MainWindow::makeParts() {
    m_queue = std::make_unique<QueuePanel>(
        m_settings, m_dialogs, m_reporter, m_busy, m_applicationTitle, m_programFolder,
        [this] { return m_saving->outputFolder(); }, *this);
    m_saving =
        std::make_unique<SavingChoices>(m_settings, m_dialogs, m_reporter, m_applicationTitle);
    m_stampText = std::make_unique<StampTextChoices>(
        m_settings, m_dialogs, m_reporter, m_applicationTitle,
        StampTextChoices::Sources{[this] { return m_queue->subjectEntry(); },
                                  [this] { return m_saving->showsMilliseconds(); },
                                  [this] { return m_saving->clockCorrectionSeconds(); }});
    m_look = std::make_unique<LookChoices>(m_settings, m_dialogs, m_reporter, m_applicationTitle,
                                           *m_stampText->textBox());
    m_stamps = std::make_unique<StampsPanel>(m_settings, m_dialogs, m_applicationTitle,
                                             [this] { return m_stampInChoices->firstStamp(); });
    m_stampInChoices = std::make_unique<StampInChoices>(
        StampInChoices::Parts{*m_stampText, *m_look, *m_saving, *m_stamps});
    m_preview = std::make_unique<PreviewPanel>(
        [this] { return readOptions(); }, [this] { return m_queue->subjectEntry(); },
        m_queue->videoList(), *m_queue->view()->selectionModel(), m_applicationTitle, *this);
    const auto prepare = [this](RunSnapshot& snapshot) {
        if (const QString problem = m_saving->problemAtStart(); !problem.isEmpty()) {
            m_dialogs.message(m_applicationTitle, problem, Dialogs::Icon::Warning);
            return false;
        }
        if (m_queue->videoList().count() > 0 && !m_saving->offerToCreateOutputFolder())
            return false;
        return m_queue->chooseFilesToStamp(snapshot);
    };
    m_run = std::make_unique<RunPanel>(
        m_queue->videoList(), RunPanel::Sources{[this] { return readOptions(); }, prepare},
        m_settings, m_dialogs, m_reporter, m_busy, m_applicationTitle, *this);
}

void MainWindow::arrangeControls() {
    // The choices scroll when the window is short, so every one stays within reach on a
    // small or strongly scaled screen.
    auto* choices = new QWidget;
    auto* grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_stampText->textFrame(), 0, 0, 1, 2);
    grid->addWidget(m_stampText->kindFrame(), 1, 0, 1, 2);
    grid->addWidget(m_look->fontFrame(), 2, 0);
    grid->addWidget(m_look->fontColorFrame(), 2, 1);
    grid->addWidget(m_look->backgroundFrame(), 3, 0);
    grid->addWidget(m_look->positionFrame(), 3, 1);
    grid->addWidget(m_saving->saveFrame(), 4, 0);
    grid->addWidget(m_saving->qualityFrame(), 4, 1);
    grid->addWidget(m_saving->timeFrame(), 5, 0, 1, 2);
    grid->addWidget(m_stamps->frame(), 6, 0, 1, 2);
    grid->setRowStretch(6, 1);
    auto* choicesArea = new QScrollArea;
    choicesArea->setObjectName(QStringLiteral("ChoicesArea"));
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
    listButtons->addWidget(m_queue->addFilesButton(), 0, 0);
    listButtons->addWidget(m_queue->addFolderButton(), 0, 1);
    listButtons->addWidget(m_queue->clearListButton(), 1, 0);
    listButtons->addWidget(m_queue->loadSamplesButton(), 1, 1);
    auto* queue = new QVBoxLayout;
    queue->addWidget(m_preview->preview(), 1);
    // The list's keys share the row of the full-size button: no row of their own.
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(m_queue->listKeys(), 1);
    previewRow->addWidget(m_preview->fullSizeButton());
    queue->addLayout(previewRow);
    queue->addLayout(listButtons);
    queue->addWidget(m_queue->view(), 1);
    // The list's counts and the run's files and time left share a line, so the smallest window
    // stays within half a screen.
    auto* lines = new QHBoxLayout;
    lines->addWidget(m_queue->statusLine(), 1);
    lines->addWidget(m_run->batchLine());
    queue->addLayout(lines);
    queue->addWidget(m_run->bar());
    // How many at once sits beside Start, which it governs, and costs no row of its own.
    auto* start = new QHBoxLayout;
    start->addWidget(m_run->filesAtOnce());
    start->addWidget(m_run->startButton(), 1);
    queue->addLayout(start);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(choicesArea);
    layout->addLayout(queue, 1);
}

void MainWindow::setTabOrder() {
    // Tab follows the window from top to bottom, choices first.
    QList<QWidget*> order =
        m_stampText->tabOrder() + m_look->tabOrder() + m_saving->tabOrder() + m_stamps->tabOrder();
    order +=
        {m_preview->fullSizeButton(),     m_queue->addFilesButton(),    m_queue->addFolderButton(),
         m_queue->clearListButton(),      m_queue->loadSamplesButton(), m_queue->view(),
         m_run->filesAtOnce()->spinBox(), m_run->startButton()};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::wireParts() {
    // Every choice the stamp shows draws the preview again.
    connect(m_stampText.get(), &StampTextChoices::changed, m_preview.get(), &PreviewPanel::refresh);
    connect(m_look.get(), &LookChoices::changed, m_preview.get(), &PreviewPanel::refresh);
    connect(m_stamps.get(), &StampsPanel::changed, m_preview.get(), &PreviewPanel::refresh);
    connect(m_saving.get(), &SavingChoices::changed, this, [this] {
        // The stamp text box shows a running clock's first frame, milliseconds and all.
        m_stampText->refreshRunningClock();
        m_preview->refresh();
    });
    // The font and its colour show in the stamp text box; the box colour in its swatch.
    m_preview->preview()->followLookOf(m_stampText->textBox());
    m_preview->preview()->followLookOf(m_look->boxColorSwatch());
    // The stamp text previews a file of a list taken up, as start-up does with its list.
    connect(m_queue.get(), &QueuePanel::queueTakenUp, this,
            [this] { m_stampText->refresh(false); });
    // The box shows the run's text of the first stamp, so the frames show that stamp.
    connect(m_run.get(), &RunPanel::stampTextShown, m_stampInChoices.get(),
            &StampInChoices::showFirst);
    connect(m_run.get(), &RunPanel::stampTextShown, m_stampText.get(),
            &StampTextChoices::showRunText);
    // Outside a run, whose own text it shows, the box shows the text made for the video the
    // preview draws on.
    const auto followSubject = [this] {
        if (!m_run->batchRun().isRunning())
            m_stampText->followSubject();
    };
    VideoList& list = m_queue->videoList();
    for (auto signal : {&VideoList::rowsInserted, &VideoList::rowsRemoved})
        connect(&list, signal, this, followSubject);
    connect(&list, &VideoList::modelReset, this, followSubject);
    connect(m_queue->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            followSubject);
    connect(m_run.get(), &RunPanel::folderWanted, m_queue.get(), &QueuePanel::showFolder);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, m_run.get(),
            &RunPanel::stopStamping);
    connect(&m_busy, &BusyState::changed, this,
            [this](bool busy) { setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor); });
}

void MainWindow::installHoverPointer() {
    setMouseTracking(true);
    installEventFilter(this);
    for (const char* name : kHoverControls)
        findChild<QWidget*>(QLatin1String(name))->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool moved = event->type() == QEvent::Enter || event->type() == QEvent::MouseMove;
    if (moved && !m_busy.isBusy()) {
        const bool hand =
            qobject_cast<QPushButton*>(watched) || qobject_cast<ColorSwatch*>(watched);
        setCursor(hand ? m_handPointer : QCursor(Qt::ArrowCursor));
    }
    return QWidget::eventFilter(watched, event);
}

StampOptions MainWindow::readOptions() const {
    StampOptions options;
    m_saving->readInto(options);
    static_cast<TextStamp&>(options) = m_stampInChoices->firstStamp();
    m_stamps->readInto(options);
    return options;
}

void MainWindow::Form_Load() {
    registerResources();
    GuardedProcedure load(m_reporter, errorLocation("Form1", "Form_Load"));
    loadLook(load);
    m_queue->restore(load);
    // In the numbered order of the steps, which goes to and fro between the parts.
    m_look->restorePlace(load);
    m_saving->restoreFolder(load);
    m_look->restoreBackground(load);
    m_saving->restoreOptions(load);
    m_look->restoreFont(load);
    m_stampText->restore(load);
    m_look->restoreSizeShare(load);
    m_saving->restoreClockCorrection(load);
    m_look->checkFont(load);
    m_stamps->restore();
}

void MainWindow::loadLook(GuardedProcedure& load) {
    using namespace startup;
    load.step(Skin, [this] { applySkin(); });
    load.step(Caption, [this] { setWindowTitle(kProductName); });
    load.step(Icon, [this] { setWindowIcon(QIcon(QStringLiteral(":/orvelle/orvelle.png"))); });
    load.step(Title, [this] { m_applicationTitle = applicationTitleFor(kProductName); });
    bool hasHand = false;
    load.step(HasHandPointer,
              [&] { hasHand = FileExists(dataFile(QStringLiteral("HAND-M.CUR"))); });
    if (hasHand)
        load.step(HandPointer, [this] {
            const QPixmap hand(dataFile(QStringLiteral("HAND-M.CUR")));
            if (hand.isNull())
                throw Failure(QStringLiteral("The pointer file HAND-M.CUR could not be read."));
            m_handPointer = QCursor(hand);
        });
}

void MainWindow::applySkin() {
    const QString skin = dataFile(QStringLiteral("x/o.cjs"));
    if (!QFile::exists(skin))
        return;
    const QColor buttonFace = palette().color(QPalette::Button);
    QList<QWidget*> painted = {this};
    for (QWidget* child : findChildren<QWidget*>())
        if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) ||
            qobject_cast<QGroupBox*>(child))
            painted.append(child);
    for (QWidget* widget : painted) {
        QPalette colors = widget->palette();
        colors.setColor(QPalette::Window, buttonFace);
        widget->setPalette(colors);
        widget->setAutoFillBackground(true);
    }
    // The skin itself is a Qt style sheet.
    QFile file(skin);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure(QStringLiteral("The skin %1 could not be read.").arg(skin));
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_run->mayClose()) {
        event->ignore();
        return;
    }
    // The run ends the encoder, removes its partial output and, closing, shows nothing.
    m_run->stopForClose();
    m_queue->stopScanning();
    m_placement.store();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A layout that asks for more room than the screen has never gets it: the window stays
    // within its screen.
    const QScreen* shownOn = screen();
    if (!isVisible() || !shownOn)
        return;
    const QSize room = shownOn->availableGeometry().size();
    const QSize frame = frameGeometry().size();
    if (frame.width() > room.width() || frame.height() > room.height())
        QTimer::singleShot(0, this, [this] { m_placement.keepOnScreen(); });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!std::exchange(m_frameKeptOnScreen, true))
        QTimer::singleShot(0, this, [this] { m_placement.keepOnScreen(); });
}

void MainWindow::settingsNotWritable(const QString& file) {
    m_dialogs.message(m_applicationTitle,
                      QStringLiteral("Your choices cannot be saved: the settings file %1 cannot "
                                     "be written. They stay in effect until the program is "
                                     "closed.")
                          .arg(QDir::toNativeSeparators(file)),
                      Dialogs::Icon::Warning);
}

QString MainWindow::dataFile(const QString& name) const {
    return dataFilePath(m_programFolder, name);
}

} // namespace orvelle
