/*
 * Shows a run's progress on a stream. On a terminal, each value or caption change redraws one bar
 * line in place. Otherwise, each new file's caption is printed once on its own line with the
 * percentage. The caption "Progress Bar" means idle and closes the line.
 */
#include "cli/ConsoleProgress.h"

#include <unistd.h>

namespace orvelle {

namespace {

constexpr int kBarWidth = 30;

bool isIdleCaption(const QString& caption) {
    return caption == QStringLiteral("Progress Bar");
}

} // namespace

ConsoleProgress::ConsoleProgress(std::FILE* stream)
    : m_stream(stream), m_live(::isatty(::fileno(stream)) == 1) {}

void ConsoleProgress::setValue(int value) {
    m_value = value;
    // Back to 0 is the end of a run: the bar stays as the last file left it.
    if (value == 0) {
        finishLine();
        return;
    }
    if (m_live && !isIdleCaption(m_caption))
        drawBar();
}

void ConsoleProgress::setCaption(const QString& caption) {
    // A caption containing "Please wait.. " is an update within a file, so plain output prints
    // nothing for it.
    const bool newFile = !caption.contains(QStringLiteral("Please wait.. "));
    m_caption = caption;
    if (isIdleCaption(caption)) {
        finishLine();
        return;
    }
    if (m_live) {
        drawBar();
    } else if (newFile && caption != m_lastPrinted) {
        m_lastPrinted = caption;
        std::fprintf(m_stream, "[%3d%%] %s\n", m_value, caption.toLocal8Bit().constData());
        std::fflush(m_stream);
    }
}

void ConsoleProgress::drawBar() {
    // With the width of 30, a value of 50 fills 15 cells (50 * 30 / 100) and leaves 15 blank.
    const int filled = m_value * kBarWidth / 100;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(kBarWidth - filled, ' ');
    // Carriage return and erase-to-end-of-line redraw the bar over the previous one.
    std::fprintf(m_stream, "\r\033[K[%s] %3d%% %s", bar.constData(), m_value,
                 m_caption.toLocal8Bit().constData());
    std::fflush(m_stream);
    m_lineOpen = true;
}

void ConsoleProgress::finishLine() {
    if (!m_lineOpen)
        return;
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
    m_lineOpen = false;
}

} // namespace orvelle
