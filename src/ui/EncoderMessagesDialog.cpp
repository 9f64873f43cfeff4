/*
 * Builds a window that deletes itself when closed and shows one file's encoder output. The output
 * sits in a fixed-width, unwrapped, read-only box under the file's full path, with Copy All and
 * Close buttons; text() reads back whatever the box holds.
 */
#include "ui/EncoderMessagesDialog.h"

#include "platform/PathHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvelle {

EncoderMessagesDialog::EncoderMessagesDialog(const QString& path, const QByteArray& messages,
                                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("EncoderMessages"));
    // Closing deletes the dialog, so any pointer to it is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Encoder Messages \u2014 ") + FileNameOf(path));
    // The full path wraps instead of widening the dialog, and can be selected for copying.
    auto* heading = new QLabel(path, this);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    heading->setWordWrap(true);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // Encoder lines stay as written; long ones scroll sideways instead of breaking.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setAccessibleName(QStringLiteral("Encoder messages"));
    // The encoder writes UTF-8 (file names included); a byte that is not shows as U+FFFD.
    m_text->setPlainText(messages.isEmpty()
                             ? QStringLiteral("No encoder has run for this file yet.")
                             : QString::fromUtf8(messages));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy =
        buttons->addButton(QStringLiteral("&Copy All"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("CopyAll"));
    // Copies the box's text, so with no messages it copies the placeholder sentence.
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_text->toPlainText()); });
    // Close and Esc both reject, which closes the dialog and, through WA_DeleteOnClose, deletes
    // it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    resize(720, 420);
}

QString EncoderMessagesDialog::text() const {
    return m_text->toPlainText();
}

} // namespace orvelle
