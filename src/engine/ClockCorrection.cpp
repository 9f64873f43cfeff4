/*
 * Turns a clock correction written as an optional sign, optional days and H:M:S into a signed
 * count of seconds, and writes such a count back in that form. Both directions use the same
 * minute, hour and day sizes in seconds.
 */
#include "engine/ClockCorrection.h"

#include <QRegularExpression>

namespace orvelle {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
// No camera's clock is a hundred years off; the limit keeps the sum far from overflowing.
constexpr qint64 kMostDays = 36500;

} // namespace

std::optional<qint64> parseClockCorrection(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^([+-]?)(?:(\\d{1,5}):)?(\\d{1,2}):([0-5]\\d):([0-5]\\d)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // An absent day group captures empty, which toLongLong reads as 0; without days, the two-digit
    // pattern lets hours run up to 99.
    const qint64 days = match.captured(2).toLongLong();
    const qint64 hours = match.captured(3).toLongLong();
    // With days given, the hours are those of a day.
    if (days > kMostDays || (!match.captured(2).isEmpty() && hours > 23))
        return std::nullopt;
    // For "-2:03:00:00": 2*86400 + 3*3600 = 183600 seconds, returned as -183600.
    const qint64 seconds = days * kDay + hours * kHour + match.captured(4).toLongLong() * kMinute +
                           match.captured(5).toLongLong();
    return match.captured(1) == QStringLiteral("-") ? -seconds : seconds;
}

QString clockCorrectionText(qint64 seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const qint64 left = qAbs(seconds);
    const qint64 days = left / kDay;
    // For 90061 seconds: 1 day and 01:01:01, giving "+1:01:01:01"; zero gives "+00:00:00".
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(left % kDay / kHour, 2, 10, QLatin1Char('0'))
                             .arg(left % kHour / kMinute, 2, 10, QLatin1Char('0'))
                             .arg(left % kMinute, 2, 10, QLatin1Char('0'));
    if (days == 0)
        return sign + time;
    return sign + QString::number(days) + QLatin1Char(':') + time;
}

} // namespace orvelle
