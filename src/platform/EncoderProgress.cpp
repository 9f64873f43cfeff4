/*
 * Parses the encoder's progress report as it streams in. read buffers raw pieces and hands each
 * complete line to readLine, which records the latest output position or marks the end. fraction
 * divides that position by the source length, and secondsLeft extrapolates from fraction, so both
 * report nothing until read has moved the position or seen the end.
 */
#include "platform/EncoderProgress.h"

#include <QList>

#include <algorithm>

namespace orvelle {

namespace {

// "HH:MM:SS.micro", as out_time writes it; nothing for "N/A" and the like.
std::optional<double> clockSeconds(const QByteArray& text) {
    // Example: "01:02:03.5" gives ((0×60+1)×60+2)×60+3.5 = 3723.5 seconds; a text without exactly
    // three parts, or any part that is no number, gives nothing.
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3)
        return std::nullopt;
    double seconds = 0;
    for (const QByteArray& part : parts) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        seconds = seconds * 60 + value;
    }
    return seconds;
}

} // namespace

ProcessCommand EncoderProgress::reporting(ProcessCommand command) {
    command.arguments =
        QStringList{QStringLiteral("-progress"), QStringLiteral("pipe:1")} + command.arguments;
    return command;
}

bool EncoderProgress::read(const QByteArray& piece) {
    m_partial += piece;
    bool moved = false;
    qsizetype end = 0;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        // readLine is called before the || so every line is parsed even once moved is already
        // true; the tail after the last newline stays buffered for the next piece.
        moved = readLine(m_partial.left(end).trimmed()) || moved;
        m_partial.remove(0, end + 1);
    }
    return moved;
}

bool EncoderProgress::readLine(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return false;
    const QByteArray key = line.left(equals);
    const QByteArray value = line.mid(equals + 1);
    std::optional<double> position;
    if (key == "out_time_us") {
        bool ok = false;
        const qint64 micro = value.toLongLong(&ok);
        if (ok)
            position = micro / 1e6;
    } else if (key == "out_time") {
        position = clockSeconds(value);
    } else if (key == "progress" && value == "end") {
        m_ended = true;
        return true;
    }
    // Lines with other keys, unparsable or negative positions, and a position equal to the last
    // one report no movement.
    if (!position || *position < 0 || (m_position && *position == *m_position))
        return false;
    m_position = position;
    return true;
}

std::optional<double> EncoderProgress::fraction() const {
    if (!m_duration || *m_duration <= 0)
        return std::nullopt;
    if (m_ended)
        return 1.0;
    if (!m_position)
        return std::nullopt;
    return std::clamp(*m_position / *m_duration, 0.0, 1.0);
}

std::optional<double> EncoderProgress::secondsLeft(double elapsedSeconds) const {
    const std::optional<double> done = fraction();
    if (!done || *done <= 0)
        return std::nullopt;
    // Example: 30 s elapsed at 0.25 done gives 30 × 0.75 / 0.25 = 90 s left.
    return elapsedSeconds * (1.0 - *done) / *done;
}

} // namespace orvelle
