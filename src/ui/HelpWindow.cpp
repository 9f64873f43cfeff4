/*
 * Shows a read-only, selectable help text in an OK dialog sized to about eighty characters by
 * thirty lines of its font. When shown it trims the whole frame to the screen and centres it over
 * the parent's window.
 */
#include "ui/HelpWindow.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace orvelle {

namespace {

// Lines of about this many characters read well; more lines than fit scroll.
constexpr int kReadingWidthInCharacters = 80;
constexpr int kLinesShown = 30;

} // namespace

HelpWindow::HelpWindow(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(title);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("HelpText"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setAccessibleName(QStringLiteral("Help"));
    // The text's CRLF pairs become single newlines before the box gets them.
    m_text->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    // Size comes from the box's font: an average width of 7 and line spacing of 17 give 560×510.
    const QFontMetrics metrics = m_text->fontMetrics();
    resize(metrics.averageCharWidth() * kReadingWidthInCharacters,
           metrics.lineSpacing() * kLinesShown);
    m_text->setFocus();
}

void HelpWindow::showEvent(QShowEvent* event) {
    // Within the screen it opens on, frame and all, whatever the scale.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (on) {
        const QRect available = on->availableGeometry();
        // Margins are what the frame adds to the client size; the client shrinks so frame and all
        // fit nine tenths of the free area.
        const QSize margins = frameGeometry().size() - size();
        resize(size().boundedTo(available.size() * 9 / 10 - margins));
        QRect placed(frameGeometry().topLeft(), size() + margins);
        // Centres over the parent's top-level window, else the screen, then clamps so the frame
        // stays in the free area.
        const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        placed.moveCenter(over ? over->frameGeometry().center() : available.center());
        placed.moveLeft(
            std::clamp(placed.left(), available.left(),
                       std::max(available.left(), available.right() + 1 - placed.width())));
        placed.moveTop(
            std::clamp(placed.top(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - placed.height())));
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace orvelle
