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

namespace {

QString location(const char* procedure) {
    return QStringLiteral("in Vantrel2021/08/31.Form1.") + QLatin1String(procedure) +
           QLatin1Char(' ');
}

} // namespace

void MainWindow::PushButton6_Click() {
    GuardedProcedure click(m_reporter, location("PushButton6_Click"));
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
            settingToInt16(m_settings.ReadSetting(keys::FontSize, keys::defaults::FontSize)));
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
        QFont font = m_text5->font();
        font.setFamily(dialog.family());
        m_text5->setFont(font);
    });
    click.step(26, [&] {
        QFont font = m_text5->font();
        font.setPointSizeF(dialog.pointSizeF());
        m_text5->setFont(font);
    });
}

void MainWindow::chooseSwatchColor(GuardedProcedure& click, ColorSwatch* swatch) {
    // Cancel leaves the dialog's colour as given, so the swatch keeps its own.
    QColor chosen;
    click.step(4, [&] { chosen = toQColor(swatch->color()); });
    click.step(6, [&] { chosen = m_dialogs.chooseColor(chosen).value_or(chosen); });
    click.step(8, [&] { swatch->setColor(toColorValue(chosen)); });
}

void MainWindow::PushButton10_Click() {
    GuardedProcedure click(m_reporter, location("PushButton10_Click"));
    chooseSwatchColor(click, m_picture2);
    click.step(10, [&] { showStampColor(); });
    click.step(12,
               [&] { m_settings.WriteSetting(keys::Color, QString::number(m_picture2->color())); });
}

void MainWindow::PushButton5_Click() {
    GuardedProcedure click(m_reporter, location("PushButton5_Click"));
    chooseSwatchColor(click, m_picture1);
    click.step(10, [&] {
        m_settings.WriteSetting(keys::Backcolor, QString::number(m_picture1->color()));
    });
}

void MainWindow::PushButton4_Click() {
    GuardedProcedure click(m_reporter, location("PushButton4_Click"));
    QString start;
    QString folder;
    click.step(4, [&] { start = m_settings.ReadSetting(keys::LastFolderDot); });
    click.step(5, [&] {
        folder = m_dialogs.chooseFolder(QStringLiteral("Please select folder:"), start);
    });
    if (folder.isEmpty())
        return;
    click.step(10, [&] { m_settings.WriteSetting(keys::LastFolderDot, folder); });
    const QString separator = QDir::separator();
    if (!folder.endsWith(separator))
        click.step(14, [&] { m_text1->setText(folder + separator); });
    else
        click.step(17, [&] { m_text1->setText(folder); });
}

void MainWindow::PushButton11_Click() {
    GuardedProcedure(m_reporter, location("PushButton11_Click")).step(2, [this] {
        showMessage(
            QStringLiteral("The frame rate for the videos must be 25 or greater in order for the "
                           "seconds to move at the correct rate.\r\n\r\nQuestions? Please contact "
                           "Team Kestrana at ") +
            supportWebPage());
    });
}

} // namespace orvelle
