#pragma once

#include "platform/ProgressDisplay.h"

#include <QProgressBar>

namespace orvelle {

// The window's progress bar, showing its caption as its text.
class CaptionedProgressBar : public QProgressBar, public ProgressDisplay {
    Q_OBJECT
public:
    explicit CaptionedProgressBar(QWidget* parent = nullptr);

    int value() const override { return QProgressBar::value(); }
    void setValue(int value) override { QProgressBar::setValue(value); }
    QString caption() const override { return format(); }
    void setCaption(const QString& caption) override { setFormat(caption); }
};

} // namespace orvelle
