#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace orvelle {

// A long text to read: it fits the screen it opens on, scrolls, and has the keyboard's focus,
// so arrows and Page Down move through it and a screen reader reads it.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    HelpWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return m_text; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace orvelle
