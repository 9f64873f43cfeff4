#pragma once

#include "platform/ProcessCommand.h"

#include <QByteArray>

#include <optional>

namespace orvelle {

// The encoder's own report of how far it has come: with "-progress pipe:1" it writes
// blocks of key=value lines on its standard output, each with the position reached in the
// output ("out_time_us", or "out_time" as hours:minutes:seconds) and "progress=end" last.
// Against the source's length that position is the share done.
class EncoderProgress {
public:
    explicit EncoderProgress(std::optional<double> durationSeconds) : m_duration(durationSeconds) {}

    // The command with the arguments that make the encoder write its report where this reads
    // it; the program's own arguments are left as they are.
    static ProcessCommand reporting(ProcessCommand command);

    // Takes the next piece of the report, which may end in the middle of a line. True when
    // it moved the position.
    bool read(const QByteArray& piece);

    // The share of the source done, 0 to 1; nothing while the length or the position is
    // unknown.
    std::optional<double> fraction() const;
    // How long the rest takes at the pace of the `elapsedSeconds` so far.
    std::optional<double> secondsLeft(double elapsedSeconds) const;

private:
    bool readLine(const QByteArray& line);

    std::optional<double> m_duration;
    std::optional<double> m_position;
    bool m_ended = false;
    QByteArray m_partial;
};

} // namespace orvelle
