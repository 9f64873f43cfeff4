// The font, colour and output folder choosers and the frame-rate note.
#include "ui/MainWindow.h"

#include "platform/ErrorReporter.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/ColorSwatch.h"
#include "ui/Dialogs.h"
#include "ui/HelpText.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace orvelle {

// Asks only when the list has files, saving goes to a folder, the text is an absolute path and no
// folder exists there. mkpath also makes any missing parent folders.
void MainWindow::offerToCreateOutputFolder() {
    const QString folder = m_outputFolderEdit->text();
    // A relative or empty text names no folder one could create; the run says it is missing.
    if (m_videoList.count() == 0 || m_saveBesideSourceOption->isChecked() ||
        !QDir::isAbsolutePath(folder) || QFileInfo(folder).isDir())
        return;
    // The folder is shown cleaned and in native separators, for example with a trailing separator
    // removed.
    const bool create = m_dialogs.askBetween(
        m_applicationTitle,
        QStringLiteral("The folder %1 does not exist yet. Create it and stamp into it?")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(folder))),
        QStringLiteral("&Create Folder"), QStringLiteral("Cancel"));
    // Declined or not made: the run tells that the folder does not exist.
    if (create)
        QDir().mkpath(folder);
}

// The dialog starts from the stored settings rather than the box's font. Only the face and the
// size are written back and applied; bold, italic, strike-out and underline are only read.
void MainWindow::fontClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton6_Click"));
    // True only when the stored text passes settingIsExactlyTrue. A missing key reads as the
    // FontStyle default.
    const auto flag = [this](const QString& key) {
        return settingIsExactlyTrue(m_settings.ReadSetting(key, keys::defaults::FontStyle));
    };
    // A member, so anything the dialog holds beyond the fields set here carries over from the last
    // click.
    QFont& dialog = m_fontDialogState;
    click.step(6, [&] {
        dialog.setFamily(m_settings.ReadSetting(keys::FontName, keys::defaults::FontName));
    });
    click.step(8, [&] { dialog.setBold(flag(keys::FontBold)); });
    click.step(10, [&] { dialog.setItalic(flag(keys::FontItalic)); });
    click.step(12, [&] {
        dialog.setPointSize(
            settingToInt16(m_settings.ReadSetting(keys::FontSize, keys::defaults::FontSize))
                .valueOrThrow());
    });
    click.step(14, [&] { dialog.setStrikeOut(flag(keys::FontStrikeThru)); });
    click.step(16, [&] { dialog.setUnderline(flag(keys::FontUnderLine)); });
    // Cancel leaves the dialog's face and size as given, so they are written and applied again.
    click.step(18, [&] { dialog = m_dialogs.chooseFont(dialog).value_or(dialog); });
    click.step(20, [&] { m_settings.WriteSetting(keys::FontName, dialog.family()); });
    click.step(22, [&] {
        m_settings.WriteSetting(keys::FontSize, fontSizeSettingText(dialog.pointSizeF()));
    });
    click.step(24, [&] {
        // The face and the size are applied in separate steps, each on a copy of the box's current
        // font, so the box's other font attributes stay.
        QFont font = m_stampTextEdit->font();
        font.setFamily(dialog.family());
        m_stampTextEdit->setFont(font);
    });
    click.step(26, [&] {
        QFont font = m_stampTextEdit->font();
        font.setPointSizeF(dialog.pointSizeF());
        m_stampTextEdit->setFont(font);
    });
    click.step(28, [&] { showFontInUse(); });
}

// Used by both colour buttons. It takes steps 4 to 8, and the callers go on from step 10 in the
// same procedure.
void MainWindow::chooseSwatchColor(GuardedProcedure& click, ColorSwatch* swatch) {
    // Cancel leaves the dialog's colour as given, so the swatch keeps its own.
    QColor chosen;
    click.step(4, [&] { chosen = toQColor(swatch->color()); });
    click.step(6, [&] { chosen = m_dialogs.chooseColor(chosen).value_or(chosen); });
    click.step(8, [&] { swatch->setColor(toColorValue(chosen)); });
}

void MainWindow::fontColorClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton10_Click"));
    chooseSwatchColor(click, m_fontColorSwatch);
    click.step(10, [&] { showStampColor(); });
    // Written after the stamp colour is shown, as the decimal number of the swatch's colour value.
    click.step(12, [&] {
        m_settings.WriteSetting(keys::Color, QString::number(m_fontColorSwatch->color()));
    });
}

void MainWindow::boxColorClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton5_Click"));
    chooseSwatchColor(click, m_boxColorSwatch);
    click.step(10, [&] {
        m_settings.WriteSetting(keys::Backcolor, QString::number(m_boxColorSwatch->color()));
    });
}

void MainWindow::outputFolderClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton4_Click"));
    QString start;
    QString folder;
    click.step(4, [&] {
        // The dialog opens at the first existing folder found from the last folder chosen and the
        // folder text.
        start = existingFolder(
            {m_settings.ReadSetting(keys::LastFolderDot), m_outputFolderEdit->text()});
    });
    click.step(5, [&] {
        folder = m_dialogs.chooseFolder(QStringLiteral("Please select folder:"), start);
    });
    // An empty result ends the click, so a cancelled choice writes nothing and leaves the folder
    // text as it was.
    if (folder.isEmpty())
        return;
    click.step(10, [&] { m_settings.WriteSetting(keys::LastFolderDot, folder); });
    const QString separator = QDir::separator();
    // The text always ends with the separator. Where the separator is "/", a chosen "/videos/out"
    // becomes "/videos/out/".
    if (!folder.endsWith(separator))
        click.step(14, [&] { m_outputFolderEdit->setText(folder + separator); });
    else
        click.step(17, [&] { m_outputFolderEdit->setText(folder); });
}

void MainWindow::helpClicked() {
    // The procedure is a temporary that lives for this one step.
    GuardedProcedure(m_reporter, formLocation("PushButton11_Click")).step(2, [this] {
        showMessage(helpText(supportWebPage()));
    });
}

} // namespace orvelle
