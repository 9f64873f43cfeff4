#pragma once

#include "platform/ProgressDisplay.h"

#include <cstdio>

namespace orvelle {

// Progress on standard error: a live bar on a terminal, plain lines otherwise.
class ConsoleProgress : public ProgressDisplay {
public:
    explicit ConsoleProgress(std::FILE* stream);

    int value() const override { return m_value; }
    void setValue(int value) override;
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override;
    // Ends the live line so that what follows starts on a fresh one.
    void finishLine();

private:
    void drawBar();

    std::FILE* m_stream;
    bool m_live;
    bool m_lineOpen = false;
    int m_value = 0;
    QString m_caption = QStringLiteral("Progress Bar");
    QString m_lastPrinted;
};

} // namespace orvelle
