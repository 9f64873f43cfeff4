#pragma once

#include <QLabel>

namespace orvelle {

// A line of text that never widens its window: too long for its width, it ends in "…" and
// its tooltip holds the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The tooltip given, shown while the whole text fits; and the one shown last.
    QString m_givenTip;
    QString m_shownTip;
};

} // namespace orvelle
