#pragma once

#include "platform/ProgressDisplay.h"

#include <QList>
#include <QString>

namespace orvelle::test {

// A progress bar that remembers every value and caption it was given.
class RecordingProgress : public ProgressDisplay {
public:
    int value() const override { return m_value; }
    void setValue(int value) override {
        m_value = value;
        values.append(value);
    }
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override {
        m_caption = caption;
        captions.append(caption);
        valuesAtCaption.append(m_value);
    }

    QList<int> values;
    QStringList captions;
    // The bar's value when each caption was set, index for index with `captions`.
    QList<int> valuesAtCaption;

private:
    int m_value = 0;
    QString m_caption = QStringLiteral("Progress Bar");
};

} // namespace orvelle::test
