#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace orvelle {

// What the encoder wrote while it stamped one file, read-only and selectable, with a button
// that copies all of it: a failure's whole story, to read or to pass on. Not modal: the
// window goes on working while it is open.
class EncoderMessagesDialog : public QDialog {
    Q_OBJECT
public:
    EncoderMessagesDialog(const QString& path, const QByteArray& messages,
                          QWidget* parent = nullptr);

    QString text() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace orvelle
