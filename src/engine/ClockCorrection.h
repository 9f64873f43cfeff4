#pragma once

#include <QString>

#include <optional>

namespace orvelle {

// A correction of the recording clock written as ±[D:]HH:MM:SS ("+1:00:00" an hour ahead,
// "-2:03:00:00" two days and three hours back); the sign may be left off for ahead.
// Nothing when the text is not of that form.
std::optional<qint64> parseClockCorrection(const QString& text);

// The correction in that form, with its days only when there are some: +01:00:00.
QString clockCorrectionText(qint64 seconds);

} // namespace orvelle
