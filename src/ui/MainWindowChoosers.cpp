// The font, colour and output folder choosers and the frame-rate note.
#include "ui/MainWindow.h"

#include "platform/ErrorReporter.h"
#include "platform/GuardedProcedure.h"
#include "settings/SettingConversions.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/ColorSwatch.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace orvelle {

void MainWindow::fontClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton6_Click"));
    const auto flag = [this](const QString& key) {
        return settingIsExactlyTrue(m_settings.ReadSetting(key, keys::defaults::FontStyle));
    };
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
        start = existingFolder(
            {m_settings.ReadSetting(keys::LastFolderDot), m_outputFolderEdit->text()});
    });
    click.step(5, [&] {
        folder = m_dialogs.chooseFolder(QStringLiteral("Please select folder:"), start);
    });
    if (folder.isEmpty())
        return;
    click.step(10, [&] { m_settings.WriteSetting(keys::LastFolderDot, folder); });
    const QString separator = QDir::separator();
    if (!folder.endsWith(separator))
        click.step(14, [&] { m_outputFolderEdit->setText(folder + separator); });
    else
        click.step(17, [&] { m_outputFolderEdit->setText(folder); });
}

void MainWindow::helpClicked() {
    GuardedProcedure(m_reporter, formLocation("PushButton11_Click")).step(2, [this] {
        showMessage(
            QStringLiteral(
                "The frame rate for the videos must be 25 or greater in order for the seconds to "
                "move at the correct rate.\r\n\r\nThe running stamps (\"Running time from "
                "recording start\", \"Running date and time from recording start\" and \"Elapsed "
                "time\") move with the video at any frame rate: each frame shows the moment it was "
                "recorded, counted from the recording's start that the video file holds (else from "
                "the file's modified time less the video's length), or the time since the first "
                "frame; \"Show Milliseconds\" adds the milliseconds. \"Clock correction\" "
                "(\u00b1[D:]HH:MM:SS) is added to the recording's start: -1:00:00 for a camera "
                "whose clock was an hour ahead.\r\n\r\n\"Your own pattern\" stamps the text "
                "box with fields in braces: {name}, {stem} (the name without extension), {path}, "
                "{folder}, {created}, {modified}, {accessed}, {now} (when the file is processed), "
                "{recorded} (the running date and time from the recording's start), {elapsed} "
                "(the running time since the first frame), {frame} (the running frame number, "
                "from 0) and {duration}. A date or time field takes a format after a colon in "
                "Qt's codes (yyyy, MM, MMM, dd, ddd, HH, hh, mm, ss, zzz, AP; text in single "
                "quotes); {{ and }} are braces, and the pattern may span lines. Examples: \"CAM 2 "
                "{recorded:yyyy-MM-dd HH:mm:ss}\", \"{stem} {modified:dd/MM/yyyy}\", "
                "\"{recorded:d MMMM yyyy h:mm:ss AP}\".\r\n\r\nQuestions? Please "
                "contact Team Kestrana at ") +
            supportWebPage());
    });
}

} // namespace orvelle
