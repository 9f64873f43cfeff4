/*
 * Builds the three groups for saving a run: where results go, the video quality and the time
 * options. It writes each change to the settings store, restores the choices through numbered
 * start-up steps, and fills StampOptions and TextStamp for a run. Only the milliseconds box and
 * the clock correction follow the stamp being shown. For the first text stamp (m_storesFirst) they
 * go to the settings. For another stamp they are held here and announced through changed(). While
 * showStamp fills the controls, m_showing keeps the change handlers from storing or announcing
 * anything.
 */
#include "ui/choices/SavingChoices.h"

#include "engine/ClockCorrection.h"
#include "engine/VideoEncoding.h"
#include "platform/Failure.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/StoredChoices.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ExistingFolder.h"
#include "ui/StartupSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace orvelle {

namespace {

// The user's desktop folder followed by the separator, as the output folder's default.
QString defaultOutputFolder() {
    // An empty location means the desktop could not be found; a Failure is thrown rather than
    // defaulting to an empty folder.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        throw Failure(QStringLiteral("The desktop folder could not be determined."));
    // The trailing separator matches the form the browse button writes, e.g. "/home/u/Desktop"
    // becomes "/home/u/Desktop/".
    return QDir::toNativeSeparators(desktop) + QDir::separator();
}

// A correction as the box shows it: none for none.
QString correctionText(qint64 seconds) {
    // Zero shows as an empty box, which problemAtStart accepts and the edit handler reads back as
    // zero.
    return seconds != 0 ? clockCorrectionText(seconds) : QString();
}

// The save options are stored as "True"/"False" words, which restoreSaveOptions reads back with
// settingToTruth.
QString truth(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

SavingChoices::SavingChoices(SettingsStore& settings, Dialogs& dialogs, ErrorReporter& reporter,
                             const QString& title)
    : m_settings(settings), m_dialogs(dialogs), m_reporter(reporter), m_title(title) {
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
    // To-folder is the choice until the restore steps set the stored one.
    m_saveToFolderOption->setChecked(true);
    auto* saveLayout = new QVBoxLayout;
    saveLayout->addWidget(m_saveBesideSourceOption);
    saveLayout->addWidget(m_saveToFolderOption);
    saveLayout->addWidget(m_outputFolderRow);
    m_saveFrame = frame("Frame9", QStringLiteral("Save &Option"), saveLayout);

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
    m_timeFrame = frame("Frame8", QStringLiteral("Time O&ption"), timeLayout);

    describe({
        {m_clockCorrectionEdit, "Clock correction",
         "Added to the recording's start that the running clocks count from, for a camera "
         "whose clock was wrong: -1:00:00 for one an hour ahead, +2:00:00:00 for one two days "
         "behind"},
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
    });
    // The save group's mnemonic focuses the folder text while it can be edited, otherwise
    // whichever save option is checked.
    focusNamedControlOnMnemonic(m_saveFrame, [this]() -> QWidget* {
        if (m_outputFolderEdit->isEnabled())
            return m_outputFolderEdit;
        return m_saveBesideSourceOption->isChecked() ? m_saveBesideSourceOption
                                                     : m_saveToFolderOption;
    });
    focusNamedControlOnMnemonic(m_timeFrame, [this] { return m_showMillisecondsBox; });

    // Every text change is written at once, including the setText of restoreFolder, which
    // therefore stores the folder it showed.
    connect(m_outputFolderEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_settings.WriteSetting(keys::OutputFolder, text); });
    // A switch toggles both options, one off and one on; writing only on the one turned on stores
    // the pair once.
    for (QRadioButton* option : {m_saveToFolderOption, m_saveBesideSourceOption})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                writeSaveOptions();
        });
    // An index of -1 means the box was emptied, and there is no quality to name.
    connect(m_qualityBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_settings.WriteSetting(keys::Quality, QualityName(index));
    });
    connect(m_showMillisecondsBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        // Another stamp's choice is not stored here; changed() lets the list that keeps that stamp
        // read it.
        if (m_storesFirst)
            m_settings.WriteSetting(keys::ShowMilliseconds,
                                    on ? QStringLiteral("1") : QStringLiteral("0"));
        Q_EMIT changed();
    });
    connect(m_clockCorrectionEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool ok = text.trimmed().isEmpty() || parseClockCorrection(text);
        // A text that is not yet a correction is kept as typed; the preview uses the last good
        // one, and Start refuses it.
        m_clockCorrectionEdit->setStyleSheet(ok ? QString()
                                                : QStringLiteral("QLineEdit { color: #b00020; }"));
        // A text that does not parse leaves both the stored value and m_shownClockCorrection at
        // the last good correction.
        if (!ok || m_showing)
            return;
        if (!m_storesFirst)
            m_shownClockCorrection = parseClockCorrection(text).value_or(0);
        else
            m_settings.WriteSetting(keys::ClockCorrection, text.trimmed());
        Q_EMIT changed();
    });
    connect(m_outputFolderButton, &QPushButton::clicked, this, &SavingChoices::outputFolderClicked);
}

QString SavingChoices::outputFolder() const {
    return m_outputFolderEdit->text();
}

bool SavingChoices::showsMilliseconds() const {
    return m_showMillisecondsBox->isChecked();
}

qint64 SavingChoices::clockCorrectionSeconds() const {
    // The first stamp's correction is read back from the settings, where the edit handler stored
    // its trimmed text.
    return m_storesFirst ? storedClockCorrectionSeconds(m_settings) : m_shownClockCorrection;
}

QList<QWidget*> SavingChoices::tabOrder() const {
    return {m_saveBesideSourceOption, m_saveToFolderOption, m_outputFolderEdit,
            m_outputFolderButton,     m_qualityBox,         m_showMillisecondsBox,
            m_clockCorrectionEdit};
}

void SavingChoices::restoreFolder(GuardedProcedure& load) {
    // ReadSetting falls back to the desktop default when no folder is stored.
    load.step(startup::RestoreOutputFolder, [this] {
        m_outputFolderEdit->setText(
            m_settings.ReadSetting(keys::OutputFolder, defaultOutputFolder()));
    });
}

void SavingChoices::restoreOptions(GuardedProcedure& load) {
    load.step(startup::RestoreMilliseconds, [this] {
        // A stored value that is not a 16-bit number throws out of the step through valueOrThrow;
        // any nonzero number checks the box.
        m_showMillisecondsBox->setChecked(
            settingToInt16(
                m_settings.ReadSetting(keys::ShowMilliseconds, keys::defaults::ShowMilliseconds))
                .valueOrThrow() != 0);
    });
    restoreSaveOptions(load);
    // Quality is restored with the save options but is not a numbered step of its own.
    restoreQuality();
}

void SavingChoices::restoreClockCorrection(GuardedProcedure& load) {
    load.step(startup::RestoreClockCorrection, [this] {
        m_clockCorrectionEdit->setText(correctionText(storedClockCorrectionSeconds(m_settings)));
    });
}

void SavingChoices::restoreSaveOptions(GuardedProcedure& load) {
    using namespace startup;
    // Each read starts from the option's current state, so a read that throws leaves that option
    // as it was.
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
    // Restored one after the other, as stored: both may end up clear, and then the chosen
    // folder is used.
    for (QRadioButton* option : {m_saveToFolderOption, m_saveBesideSourceOption})
        option->setAutoExclusive(false);
    // While exclusivity is off, checking to-folder still fires toggled, which writes both settings
    // as they stand at that moment.
    m_saveToFolderOption->setChecked(saveToFolder);
    m_saveBesideSourceOption->setChecked(saveBesideSource);
    // When both were stored true, beside-source wins: e.g. True/True ends with only beside-source
    // checked.
    if (saveBesideSource)
        m_saveToFolderOption->setChecked(false);
    // Exclusivity comes back so that the user's clicks again switch one option off when the other
    // is checked.
    for (QRadioButton* option : {m_saveToFolderOption, m_saveBesideSourceOption})
        option->setAutoExclusive(true);
    bool folderChosen = false;
    // The row's state follows the options after the pair is settled, so two clear options leave
    // the folder row disabled.
    load.step(CheckSaveOption, [&] { folderChosen = m_saveToFolderOption->isChecked(); });
    if (folderChosen)
        load.step(EnableFolderRow, [this] { m_outputFolderRow->setEnabled(true); });
    else
        load.step(DisableFolderRow, [this] { m_outputFolderRow->setEnabled(false); });
}

void SavingChoices::restoreQuality() {
    // Showing the stored choice is no new choice to store.
    const QSignalBlocker quiet(m_qualityBox);
    m_qualityBox->setCurrentIndex(storedStampOptions(m_settings, {}).Quality);
}

void SavingChoices::writeSaveOptions() {
    m_settings.WriteSetting(keys::SaveToChosenFolder, truth(m_saveToFolderOption->isChecked()));
    m_settings.WriteSetting(keys::SaveBesideSource, truth(m_saveBesideSourceOption->isChecked()));
    // The folder can only be edited while results go to the chosen folder.
    m_outputFolderRow->setEnabled(m_saveToFolderOption->isChecked());
}

void SavingChoices::readInto(StampOptions& options) const {
    // Derived from beside-source alone, so with both options clear the results go to the chosen
    // folder.
    options.SaveToFolder = !m_saveBesideSourceOption->isChecked();
    options.OutputFolder = m_outputFolderEdit->text();
    // The index stands for the quality, since the items were added in the order of the qualities'
    // values.
    options.Quality = m_qualityBox->currentIndex();
    readTimeInto(options);
}

void SavingChoices::readTimeInto(TextStamp& stamp) const {
    stamp.ClockCorrectionSeconds = clockCorrectionSeconds();
    stamp.ShowMilliseconds = m_showMillisecondsBox->isChecked();
}

void SavingChoices::showStamp(const TextStamp& stamp, bool first) {
    // A correction typed for the first stamp that is none yet stays as typed, so that Start
    // still refuses it.
    if (m_storesFirst && !first)
        m_firstCorrectionTyped = m_clockCorrectionEdit->text();
    const QString shown = first && !m_storesFirst ? m_firstCorrectionTyped
                                                  : correctionText(stamp.ClockCorrectionSeconds);
    // Set before the controls change, so the handlers afterwards store or hold values for the
    // stamp now shown.
    m_storesFirst = first;
    // The rollback clears m_showing on return, after both controls have fired their handlers.
    const QScopedValueRollback<bool> showing(m_showing, true);
    m_shownClockCorrection = stamp.ClockCorrectionSeconds;
    m_showMillisecondsBox->setChecked(stamp.ShowMilliseconds);
    // An unparseable text kept for the first stamp still turns red here, because the style is set
    // before the handler checks m_showing.
    m_clockCorrectionEdit->setText(shown);
}

bool SavingChoices::offerToCreateOutputFolder() {
    const QString folder = m_outputFolderEdit->text();
    // A relative or empty text names no folder one could create; the run says it is missing.
    if (m_saveBesideSourceOption->isChecked() || !QDir::isAbsolutePath(folder) ||
        QFileInfo(folder).isDir())
        return true;
    const bool create = m_dialogs.askBetween(
        m_title,
        QStringLiteral("The folder %1 does not exist yet. Create it and stamp into it?")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(folder))),
        QStringLiteral("&Create Folder"), QStringLiteral("Cancel"));
    // Declined, the answer was the user's own: nothing more is said. Not made, the run tells
    // that the folder does not exist.
    if (create)
        QDir().mkpath(folder);
    return create;
}

QString SavingChoices::problemAtStart() const {
    const QString text = m_clockCorrectionEdit->text().trimmed();
    // Same rule as the edit's colour: empty or parseable text is no problem.
    if (text.isEmpty() || parseClockCorrection(text))
        return {};
    return QStringLiteral(
               "The clock correction \"%1\" cannot be used. It takes \u00b1[D:]HH:MM:SS: "
               "-01:00:00 for a camera an hour ahead, +2:00:00:00 for one two days "
               "behind, or nothing.")
        .arg(text);
}

void SavingChoices::outputFolderClicked() {
    GuardedProcedure click(m_reporter, errorLocation("Form1", "PushButton4_Click"));
    QString start;
    QString folder;
    // The step numbers and the location name identify which step failed when the reporter tells of
    // an error.
    click.step(4, [&] {
        // The dialog starts in a folder taken from the last browsed folder and the current text.
        start = existingFolder(
            {m_settings.ReadSetting(keys::LastFolderDot), m_outputFolderEdit->text()});
    });
    click.step(5, [&] {
        folder = m_dialogs.chooseFolder(QStringLiteral("Please select folder:"), start);
    });
    // A cancelled dialog gives an empty folder; nothing is stored or shown.
    if (folder.isEmpty())
        return;
    // The chosen folder is remembered as the next dialog's start, without the separator added
    // below.
    click.step(10, [&] { m_settings.WriteSetting(keys::LastFolderDot, folder); });
    const QString separator = QDir::separator();
    // A folder such as "/data/out" is shown as "/data/out/", like the default; a root "/" already
    // ends with one.
    if (!folder.endsWith(separator))
        click.step(14, [&] { m_outputFolderEdit->setText(folder + separator); });
    else
        click.step(17, [&] { m_outputFolderEdit->setText(folder); });
}

} // namespace orvelle
