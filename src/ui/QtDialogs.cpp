/*
 * Carries out the Dialogs interface with Qt's standard message boxes and its file, font, colour
 * and input dialogs, each run modally over m_parent. Every text meant for a message box or prompt
 * first passes through displayed, so carriage-return breaks show as line breaks. Each chooser
 * reports a cancel in its return value: an empty optional, an empty string or list, or false. The
 * yes-or-no kinds fix which button Enter and Esc press, so a hasty key never picks the action
 * button.
 */
#include "ui/QtDialogs.h"

#include "ui/HelpWindow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace orvelle {

namespace {

// The program's texts break lines with carriage returns; labels here break on line feeds.
QString displayed(const QString& text) {
    // The pair is replaced first so that "\r\n" becomes one line feed, not two: "a\r\nb\rc"
    // becomes "a\nb\nc".
    return QString(text)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void QtDialogs::message(const QString& title, const QString& text, Icon icon) {
    // Any icon other than Warning shows none; the box has one OK button and exec blocks until it
    // closes.
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title,
                    displayed(text), QMessageBox::Ok, m_parent);
    box.exec();
}

void QtDialogs::showText(const QString& title, const QString& text) {
    // The text goes to HelpWindow as given, without displayed.
    HelpWindow(title, text, m_parent).exec();
}

bool QtDialogs::messageWithAction(const QString& title, const QString& text,
                                  const QString& action) {
    QMessageBox box(QMessageBox::NoIcon, title, displayed(text), QMessageBox::Ok, m_parent);
    const QAbstractButton* extra = box.addButton(action, QMessageBox::ActionRole);
    // OK is both the default and the escape button, so Enter, Esc and closing the box all return
    // false; only a click on the added action button returns true.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == extra;
}

bool QtDialogs::askBetween(const QString& title, const QString& text, const QString& first,
                           const QString& second) {
    QMessageBox box(QMessageBox::Question, title, displayed(text), QMessageBox::NoButton, m_parent);
    const QAbstractButton* yes = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(second, QMessageBox::RejectRole);
    // The second answer is the default and the escape button, so Enter, Esc and closing the box
    // all give false; only a click on the first gives true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<bool> QtDialogs::askBetweenOrCancel(const QString& title, const QString& text,
                                                  const QString& first, const QString& second) {
    QMessageBox box(QMessageBox::Question, title, displayed(text), QMessageBox::Cancel, m_parent);
    const QAbstractButton* yes = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(second, QMessageBox::AcceptRole);
    // Both answers take the accept role and Cancel is the escape button; Enter picks the second
    // answer (false), Esc and Cancel give an empty optional.
    box.setDefaultButton(no);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return true;
    if (box.clickedButton() == no)
        return false;
    return std::nullopt;
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial) {
    // Qt's own dialog, so that its effects can be left out: the encoder draws no underline or
    // strike-through, and the stamp is the face and size alone.
    QFontDialog dialog(initial, m_parent);
    // findChildren below only finds widgets in Qt's own dialog, so the native one must be turned
    // off.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // The hiding goes by content, not by name: every group box that holds any check box is hidden.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty())
            group->hide();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial) {
    const QColor color = QColorDialog::getColor(initial, m_parent);
    // getColor returns an invalid colour when the dialog is cancelled, which becomes an empty
    // optional.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

QString QtDialogs::chooseFolder(const QString& prompt, const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(m_parent, prompt, start);
    // An empty result means the dialog was cancelled.
    if (folder.isEmpty())
        return {};
    const QString native = QDir::toNativeSeparators(folder);
    // Other folders are cleaned first, which drops a trailing separator ("C:/Videos/" becomes
    // "C:\Videos" on Windows); a root keeps its separator, so a drive root never turns into a bare
    // drive name.
    return QDir(folder).isRoot() ? native : QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QStringList QtDialogs::openFiles(const QString& title, const QString& filter,
                                 const QString& start) {
    // A cancel returns an empty list.
    return QFileDialog::getOpenFileNames(m_parent, title, start, filter);
}

std::optional<QString> QtDialogs::askText(const QString& title, const QString& prompt,
                                          const QString& initial, const QStringList& offered) {
    bool ok = false;
    // With nothing offered the prompt is a plain line edit; a cancel leaves ok false and gives an
    // empty optional.
    if (offered.isEmpty()) {
        const QString text = QInputDialog::getText(m_parent, title, displayed(prompt),
                                                   QLineEdit::Normal, initial, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }
    // A list to pick from that also takes a typed answer.
    QStringList answers = offered;
    // The initial answer is added when missing so indexOf finds it and it shows preselected; the
    // editable flag lets a typed answer through too.
    if (!answers.contains(initial))
        answers.append(initial);
    const QString text = QInputDialog::getItem(m_parent, title, displayed(prompt), answers,
                                               int(answers.indexOf(initial)), true, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

bool QtDialogs::askYesNo(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, displayed(text), QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    // Only Yes returns true; No or any other way of closing gives false.
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::openFolder(const QString& folder) {
    // False when no application could open the folder's local URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace orvelle
