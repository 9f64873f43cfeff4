#pragma once

#include <QString>

namespace orvelle {

class ErrorReporter;
struct MediaFacts;

// Reads the frame rate from the encoder's description of an input: the number before the
// first " tbr" of each line, the last such line winning, rounded halves to even, at least
// 24, and 25 when nothing is read. A " tbr" line without a space or comma before its number
// is reported and passed over.
QString ParseFrameRate(const QString& description, ErrorReporter& reporter);

// The frame rate of an inspected source, read from the same description the encoder prints
// for "-i FILE"; a file that could not be opened has none and gives 25.
QString GetFrameRateOfVideo(const MediaFacts& source, ErrorReporter& reporter);

} // namespace orvelle
