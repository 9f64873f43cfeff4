#pragma once

#include "platform/ProgressDisplay.h"

#include <QProgressBar>

namespace orvelle {

// The window's progress bar. The run's caption (with the count of a long wait) is kept for
// the run; the bar shows the window's own text, exactly as given: a file name with "%p" or
// "%v" in it is not a format.
class CaptionedProgressBar : public QProgressBar, public ProgressDisplay {
    Q_OBJECT
public:
    explicit CaptionedProgressBar(QWidget* parent = nullptr);

    int value() const override { return QProgressBar::value(); }
    void setValue(int value) override { QProgressBar::setValue(value); }
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }
    QString text() const override { return m_shown; }
    void setShownText(const QString& text);

private:
    QString m_caption;
    QString m_shown;
};

} // namespace orvelle
