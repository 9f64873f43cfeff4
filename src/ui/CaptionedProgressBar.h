#pragma once

#include "platform/ProgressDisplay.h"

#include <QProgressBar>

namespace orvelle {

// The window's progress bar, showing its caption as its text, exactly as given: a file name
// with "%p" or "%v" in it is not a format.
class CaptionedProgressBar : public QProgressBar, public ProgressDisplay {
    Q_OBJECT
public:
    explicit CaptionedProgressBar(QWidget* parent = nullptr);

    int value() const override { return QProgressBar::value(); }
    void setValue(int value) override { QProgressBar::setValue(value); }
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override;
    QString text() const override { return m_caption; }

private:
    QString m_caption;
};

} // namespace orvelle
