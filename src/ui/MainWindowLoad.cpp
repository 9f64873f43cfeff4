// Start-up of the main window: every choice comes back from the settings store.
#include "ui/MainWindow.h"

#include "engine/Placement.h"
#include "engine/StampTextResolver.h"
#include "filelist/SampleFiles.h"
#include "platform/Failure.h"
#include "platform/FileOps.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/StoredChoices.h"
#include "ui/ApplicationTitle.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/ColorSwatch.h"
#include "ui/VideoListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>

// Resources of a static library are registered by hand, outside any namespace.
static void registerResources() {
    // Form_Load calls this first, so the ":/orvelle/" icon path resolves by the time the Icon step
    // runs.
    Q_INIT_RESOURCE(orvelle);
}

namespace orvelle {

namespace {

// The user's desktop folder followed by the separator, as the output folder's default.
QString defaultOutputFolder() {
    // The throw ends the output-folder step. This default is computed as an argument before
    // ReadSetting runs, so it is evaluated even when a folder is already stored.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        throw Failure(QStringLiteral("The desktop folder could not be determined."));
    // On Windows, forward slashes become backslashes and one more backslash ends the text, marking
    // the value as a folder.
    return QDir::toNativeSeparators(desktop) + QDir::separator();
}

// One step per entry, on every other line from `firstLine`. Filling a list chooses nothing;
// only the restore that follows does.
void fill(GuardedProcedure& load, QComboBox* list, const QStringList& entries, int firstLine) {
    // Blocking signals keeps addItem and the reset to -1 from reaching handlers on
    // currentIndexChanged, such as the preview refresh and markPatternProblem.
    const QSignalBlocker quiet(list);
    // With firstLine 113 and sixteen entries, the steps are 113, 115 and so on up to 143, which
    // ends just before RestoreStampKind at 145.
    for (int i = 0; i < entries.size(); ++i)
        load.step(firstLine + 2 * i, [&] { list->addItem(entries.at(i)); });
    list->setCurrentIndex(-1);
}

void choose(QComboBox* list, const QString& text) {
    // The match is exact and case sensitive, so a stored "top left" does not select an entry
    // spelled "Top Left".
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // The choice is cleared before the throw, so a stored value that names no entry shows no
        // choice rather than a stale one, and the Failure ends the enclosing step.
        list->setCurrentIndex(-1);
        throw Failure(QStringLiteral("Invalid property value: \"%1\"").arg(text));
    }
    list->setCurrentIndex(index);
}

} // namespace

namespace {

// The numbers the error report names for each start-up step.
enum LoadLine {
    // A step skipped by a branch keeps its number, so the reported number tells which branch ran;
    // for example, 85 means a transparent background and 88 a solid one.
    Skin = 4,
    Caption = 6,
    Icon = 7,
    Title = 8,
    HasHandPointer = 10,
    HandPointer = 12,
    ReadSnapshot = 17,
    BuildSnapshot = 18,
    ListHeader = 53,
    ListColumnWidth = 55,
    FirstPosition = 57, // one step per position, every other line
    RestorePosition = 75,
    RestoreBoxColor = 77,
    RestoreFontColor = 79,
    RestoreOutputFolder = 81,
    ReadBackground = 83,
    TransparentBackground = 85,
    SolidBackground = 88,
    RestoreMilliseconds = 91,
    ReadSaveToFolder = 93,
    ReadSaveBesideSource = 95,
    CheckSaveOption = 97,
    EnableFolderRow = 99,
    DisableFolderRow = 102,
    RestoreFontName = 105,
    RestoreFontSize = 107,
    StampColor = 109,
    DefaultStampText = 111,
    FirstStampKind = 113, // one step per stamp kind of a fixed text, every other line
    RestoreStampKind = 145,
    ShowStampText = 147,
    FirstRunningKind = 149, // the running kinds and the pattern after the sixteen, likewise
};

// Kinds 0 to 15 have a fixed text and are filled from FirstStampKind; the remaining names in
// stampKindNames are filled from FirstRunningKind.
constexpr int kFixedTextKinds = 16;

} // namespace

void MainWindow::Form_Load() {
    registerResources();
    GuardedProcedure load(m_reporter, formLocation("Form_Load"));
    // Order matters here: each combo box is filled before its restore step chooses from it, and
    // the stamp text is shown only after a kind is chosen.
    loadLook(load);
    loadSampleRecord(load);
    loadListColumn(load);
    fill(load, m_positionBox, positionNames(), FirstPosition);
    restoreLookChoices(load);
    restoreSaveChoices(load);
    restoreQuality();
    restoreFont(load);
    load.step(StampColor, [this] { showStampColor(); });
    // The box gets kind 0's default text before the kind list holds any entry.
    load.step(DefaultStampText, [this] { m_stampTextEdit->setPlainText(defaultOwnText(0)); });
    // QList::first(16) and sliced(16) split one name list, so stampKindNames must hold at least
    // sixteen names.
    fill(load, m_stampKindBox, stampKindNames().first(kFixedTextKinds), FirstStampKind);
    fill(load, m_stampKindBox, stampKindNames().sliced(kFixedTextKinds), FirstRunningKind);
    load.step(RestoreStampKind, [this] {
        choose(m_stampKindBox, m_settings.ReadSetting(keys::StampKind, keys::defaults::StampKind));
    });
    load.step(ShowStampText, [this] { refreshStampText(true); });
    restoreSizeAndClock(load);
}

void MainWindow::loadLook(GuardedProcedure& load) {
    load.step(Skin, [this] { applySkin(); });
    load.step(Caption, [this] { setWindowTitle(kProductName); });
    load.step(Icon, [this] { setWindowIcon(QIcon(QStringLiteral(":/orvelle/orvelle.png"))); });
    load.step(Title, [this] { m_applicationTitle = applicationTitleFor(kProductName); });
    bool hasHand = false;
    // Only the existence check runs here; when the file is absent, the HandPointer step is skipped
    // and m_handPointer keeps the value it had.
    load.step(HasHandPointer,
              [&] { hasHand = FileExists(dataFile(QStringLiteral("HAND-M.CUR"))); });
    if (hasHand)
        load.step(HandPointer, [this] {
            const QPixmap hand(dataFile(QStringLiteral("HAND-M.CUR")));
            // A file that exists but cannot be decoded by QPixmap is reported instead of being
            // installed as an empty cursor.
            if (hand.isNull())
                throw Failure(QStringLiteral("The pointer file HAND-M.CUR could not be read."));
            m_handPointer = QCursor(hand);
        });
}

void MainWindow::loadSampleRecord(GuardedProcedure& load) {
    QString snapshot;
    load.step(ReadSnapshot, [&] { snapshot = m_settings.ReadSetting(keys::Snapshot); });
    // An empty record, as on a first start, is built once from the Samples folder and stored, so
    // later starts skip the build; loadSamplesClicked reads the same key.
    if (snapshot.isEmpty())
        load.step(BuildSnapshot, [this] {
            m_settings.WriteSetting(keys::Snapshot,
                                    BuildSampleList(dataFile(QStringLiteral("Samples"))));
        });
}

void MainWindow::loadListColumn(GuardedProcedure& load) {
    load.step(ListHeader, [this] { m_videoList.setHeaderText(QStringLiteral(" Video File(s)")); });
    load.step(ListColumnWidth, [this] {
        // Twips are 1/1440 inch, and multiplying before dividing keeps integer precision; for
        // example, 2880 twips at 96 dpi give 2880*96/1440 = 192 pixels.
        m_videoListView->setColumnWidth(0, VideoListView::kColumnTwips *
                                               m_videoListView->logicalDpiX() / 1440);
    });
}

void MainWindow::restoreLookChoices(GuardedProcedure& load) {
    load.step(RestorePosition, [this] {
        choose(m_positionBox, m_settings.ReadSetting(keys::Position, keys::defaults::Position));
    });
    load.step(RestoreBoxColor, [this] {
        // A stored text that settingToInt32 cannot convert makes valueOrThrow throw, and the
        // swatch keeps its current colour.
        m_boxColorSwatch->setColor(ColorValue(
            settingToInt32(m_settings.ReadSetting(keys::Backcolor, keys::defaults::Backcolor))
                .valueOrThrow()));
    });
    load.step(RestoreFontColor, [this] {
        m_fontColorSwatch->setColor(
            ColorValue(settingToInt32(m_settings.ReadSetting(keys::Color, keys::defaults::Color))
                           .valueOrThrow()));
    });
    load.step(RestoreOutputFolder, [this] {
        m_outputFolderEdit->setText(
            m_settings.ReadSetting(keys::OutputFolder, defaultOutputFolder()));
    });
    // If the conversion throws, the assignment never happens and the default decides the option;
    // only the value 1 selects the transparent background.
    double backgroundType = keys::defaults::BackgroundType;
    load.step(ReadBackground, [&] {
        backgroundType = settingToNumber(m_settings.ReadSetting(keys::BackgroundType,
                                                                keys::defaults::BackgroundType))
                             .valueOrThrow();
    });
    if (backgroundType == 1)
        load.step(TransparentBackground, [this] { m_transparentOption->setChecked(true); });
    else
        load.step(SolidBackground, [this] { m_boxColorOption->setChecked(true); });
    load.step(RestoreMilliseconds, [this] {
        // Any non-zero number counts as on, so "1" and "-1" both check the box.
        m_showMillisecondsBox->setChecked(
            settingToInt16(
                m_settings.ReadSetting(keys::ShowMilliseconds, keys::defaults::ShowMilliseconds))
                .valueOrThrow() != 0);
    });
}

void MainWindow::restoreQuality() {
    // Showing the stored choice is no new choice to store.
    const QSignalBlocker quiet(m_qualityBox);
    // The stored Quality field is used directly as the row index of the combo box.
    m_qualityBox->setCurrentIndex(storedStampOptions(m_settings, {}).Quality);
}

void MainWindow::restoreSaveChoices(GuardedProcedure& load) {
    // Starting from the widgets' current states means a failed read keeps what the form already
    // shows, not a default.
    bool saveToFolder = m_saveToFolderOption->isChecked();
    bool saveBesideSource = m_saveBesideSourceOption->isChecked();
    load.step(ReadSaveToFolder, [&] {
        saveToFolder = settingToTruth(m_settings.ReadSetting(keys::SaveToChosenFolder,
                                                             keys::defaults::SaveToChosenFolder))
                           .valueOrThrow();
    });
    load.step(ReadSaveBesideSource, [&] {
        saveBesideSource = settingToTruth(m_settings.ReadSetting(keys::SaveBesideSource,
                                                                 keys::defaults::SaveBesideSource))
                               .valueOrThrow();
    });
    // This runs outside any step, after both reads, with whatever values they left.
    restoreSaveOptions(saveToFolder, saveBesideSource);
    bool folderChosen = false;
    // The folder row follows the radio button as restoreSaveOptions left it, not the stored text.
    load.step(CheckSaveOption, [&] { folderChosen = m_saveToFolderOption->isChecked(); });
    if (folderChosen)
        load.step(EnableFolderRow, [this] { m_outputFolderRow->setEnabled(true); });
    else
        load.step(DisableFolderRow, [this] { m_outputFolderRow->setEnabled(false); });
}

void MainWindow::restoreFont(GuardedProcedure& load) {
    load.step(RestoreFontName, [this] {
        QFont font = m_stampTextEdit->font();
        font.setFamily(m_settings.ReadSetting(keys::FontName, keys::defaults::FontName));
        m_stampTextEdit->setFont(font);
    });
    load.step(RestoreFontSize, [this] {
        QFont font = m_stampTextEdit->font();
        // The default size is applied before the stored one is read, so a throw from valueOrThrow
        // also leaves the default in place.
        font.setPointSize(keys::defaults::FontSize);
        m_stampTextEdit->setFont(font);
        const QString stored = m_settings.ReadSetting(keys::FontSize, keys::defaults::FontSize);
        const int size = settingToInt16(stored).valueOrThrow();
        // A size of nothing cannot be drawn: reported, and the default stays.
        if (size <= 0)
            throw Failure(QStringLiteral("Invalid property value: \"%1\"").arg(stored));
        font.setPointSize(size);
        m_stampTextEdit->setFont(font);
    });
}

void MainWindow::applySkin() {
    const QString skin = dataFile(QStringLiteral("x/o.cjs"));
    // A missing skin file is not an error; the window simply keeps its normal look.
    if (!QFile::exists(skin))
        return;
    // The window and its radio buttons, check boxes and group boxes get the button colour as an
    // auto-filled background before the style sheet is read.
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
    // The palette changes above have already been applied by the time a failed open throws.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure(QStringLiteral("The skin %1 could not be read.").arg(skin));
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

} // namespace orvelle
