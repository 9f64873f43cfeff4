/*
 * Draws its text cut short with a trailing ellipsis when the contents rect is too narrow, asking
 * layouts for the whole width while accepting as little as a few characters.
 */
#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace orvelle {

namespace {

// What the narrowest label shows: the start of its text and the ellipsis.
constexpr int kLeastCharacters = 6;

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Six average characters wide: with an average width of 7 pixels, 42 pixels plus nothing else.
QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * kLeastCharacters,
            QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + contentsMargins().left() +
                contentsMargins().right(),
            QLabel::sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    if (toolTip() != m_shownTip)
        m_givenTip = toolTip();
    // A tooltip that differs from the last one set here came from outside and is kept as given;
    // the whole text replaces it only while the text is cut.
    m_shownTip = shown == text() ? m_givenTip : text();
    if (toolTip() != m_shownTip)
        setToolTip(m_shownTip);
    QPainter painter(this);
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace orvelle
