// The choices that follow the videos themselves: the size as a share of the video's height,
// the recording clock's correction, the user's own text and pattern, the font that draws.
#include "ui/MainWindow.h"

#include "engine/ClockCorrection.h"
#include "engine/StampPattern.h"
#include "engine/StampTextResolver.h"
#include "platform/FontLocator.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/StoredChoices.h"
#include "ui/StampPreview.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvelle {

namespace {

// The start-up steps of these choices, after those of the stamp kind.
enum LoadLine { RestoreSize = 190, RestoreClockCorrection = 192, CheckFont = 194 };

} // namespace

void MainWindow::connectSizeAndClock() {
    // This runs both when the option is checked and when it is unchecked; with on false it
    // disables the percent box and stores "0".
    connect(m_sizePercentOption, &QRadioButton::toggled, this, [this](bool on) {
        m_sizePercentBox->setEnabled(on);
        m_settings.WriteSetting(keys::SizeInPercent,
                                on ? QStringLiteral("1") : QStringLiteral("0"));
        m_stampPreview->refresh();
    });
    connect(m_sizePercentBox, &QDoubleSpinBox::valueChanged, this, [this](double percent) {
        // QString::number stores the spin box value as text; for example, 7.5 becomes "7.5".
        m_settings.WriteSetting(keys::SizePercent, QString::number(percent));
        m_stampPreview->refresh();
    });
    connect(m_clockCorrectionEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The optional counts as good whenever it holds a value, zero included; an empty or blank
        // box is also accepted and stored as empty text.
        const bool ok = text.trimmed().isEmpty() || parseClockCorrection(text);
        // A text that is not yet a correction is kept as typed; the clocks use the last good one.
        m_clockCorrectionEdit->setStyleSheet(ok ? QString()
                                                : QStringLiteral("QLineEdit { color: #b00020; }"));
        if (!ok)
            return;
        m_settings.WriteSetting(keys::ClockCorrection, text.trimmed());
        // Only a kind with a clock face puts the correction into its text, so other kinds skip the
        // text refresh.
        if (clockFaceOf(m_stampKindBox->currentIndex()))
            refreshStampText(false);
        m_stampPreview->refresh();
    });
    connect(m_stampKindBox, &QComboBox::currentIndexChanged, this,
            [this] { markPatternProblem(); });
}

void MainWindow::restoreSizeAndClock(GuardedProcedure& load) {
    load.step(RestoreSize, [this] {
        const double percent =
            settingToNumber(m_settings.ReadSetting(keys::SizePercent, keys::defaults::SizePercent))
                .valueOr(keys::defaults::SizePercent);
        m_sizePercentBox->setValue(percent);
        // The checked option comes from storedSizePercent, not from the number just set, so an
        // unreadable percent still shows the default in the box.
        const bool inPercent = storedSizePercent(m_settings) > 0;
        (inPercent ? m_sizePercentOption : m_sizePointsOption)->setChecked(true);
        m_sizePercentBox->setEnabled(inPercent);
    });
    load.step(RestoreClockCorrection, [this] {
        const QString stored = m_settings.ReadSetting(keys::ClockCorrection);
        // A correction of zero and a text that does not parse both leave the box empty.
        const std::optional<qint64> seconds = parseClockCorrection(stored);
        m_clockCorrectionEdit->setText(seconds && *seconds != 0 ? clockCorrectionText(*seconds)
                                                                : QString());
    });
    // This runs after restoreFont in Form_Load, so the stored family has already been applied to
    // the text box it checks.
    load.step(CheckFont, [this] { reportMissingFont(); });
}

qint64 MainWindow::clockCorrectionSeconds() const {
    // The value is read from the settings, not the edit box, so text that does not parse never
    // reaches the clocks.
    return storedClockCorrectionSeconds(m_settings);
}

void MainWindow::keepOwnText() {
    const int kind = m_stampKindBox->currentIndex();
    // Text is stored only for kinds the user writes, and not during a run, whose per-file texts
    // pass through the same box; the pattern kind keeps its own key.
    if (isOwnTextKind(kind) && !m_run->isRunning())
        m_settings.WriteSetting(kind == kPatternKind ? keys::OwnPattern : keys::OwnText,
                                m_stampTextEdit->toPlainText());
    markPatternProblem();
}

QString MainWindow::savedOwnText(int kind) const {
    const QString saved =
        m_settings.ReadSetting(kind == kPatternKind ? keys::OwnPattern : keys::OwnText);
    // An empty stored text falls back to the kind's default, so an emptied box reads back as that
    // default.
    return saved.isEmpty() ? defaultOwnText(kind) : saved;
}

void MainWindow::markPatternProblem() {
    QList<QTextEdit::ExtraSelection> marks;
    // The marks are rebuilt on each call, and even an empty list is applied, which removes an old
    // underline once the pattern parses or another kind is chosen.
    if (m_stampKindBox->currentIndex() == kPatternKind) {
        const ParsedPattern pattern = parseStampPattern(m_stampTextEdit->toPlainText());
        if (!pattern.ok()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(m_stampTextEdit->document());
            // The mark spans problemAt up to problemAt + problemLength; for example, 4 and 3
            // underline characters 4 to 6.
            mark.cursor.setPosition(int(pattern.problemAt));
            mark.cursor.setPosition(int(pattern.problemAt + pattern.problemLength),
                                    QTextCursor::KeepAnchor);
            mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            mark.format.setUnderlineColor(Qt::red);
            mark.format.setToolTip(pattern.problem);
            marks.append(mark);
        }
    }
    m_stampTextEdit->setExtraSelections(marks);
}

void MainWindow::reportMissingFont() {
    const QString saved = m_settings.ReadSetting(keys::FontName);
    showFontInUse();
    // Nothing is reported when no font was ever stored or the stored font is installed.
    if (saved.isEmpty() || isFontInstalled(saved))
        return;
    // FontForText supplies the face drawn in place of the missing font, and the message names it.
    const QString used = FontForText(saved, QString()).family;
    // Said once the window is up, never in the middle of its start.
    QMetaObject::invokeMethod(
        this,
        [this, saved, used] {
            showMessage(QStringLiteral("The font \"%1\" chosen last time is not installed; the "
                                       "stamp is drawn in \"%2\" until another font is chosen.")
                            .arg(saved, used));
        },
        Qt::QueuedConnection);
}

void MainWindow::showFontInUse() {
    // Only a face the user chose: the default's stand-in is the system's own likeness.
    const QString chosen = m_stampTextEdit->font().family();
    // The plain caption shows when no font is stored or the chosen family is installed; otherwise
    // the caption names both, such as "Change &Font (A instead of B)".
    if (m_settings.ReadSetting(keys::FontName).isEmpty() || isFontInstalled(chosen)) {
        m_fontButton->setText(QStringLiteral("Change &Font"));
        return;
    }
    m_fontButton->setText(QStringLiteral("Change &Font (%1 instead of %2)")
                              .arg(FontForText(chosen, QString()).family, chosen));
}

} // namespace orvelle
