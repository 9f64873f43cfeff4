#pragma once

#include <QString>

namespace orvelle {

class ErrorReporter;
class ProcessRunner;

// Reads the frame rate from the encoder's description of an input: the number before the
// first " tbr" of each line, the last such line winning, rounded halves to even, at least
// 24, and 25 when nothing is read. A " tbr" line without a space or comma before its number
// is reported and passed over.
QString ParseFrameRate(const QString& description, ErrorReporter& reporter);

// Runs the encoder on the source with no output and reads its description from the error
// stream, straight from the process: no files are written for it.
QString GetFrameRateOfVideo(ProcessRunner& runner, const QString& encoderPath,
                            const QString& source, ErrorReporter& reporter);

} // namespace orvelle
