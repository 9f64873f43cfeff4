/*
 * Builds the text a clock should show from QLocale's own formatting and the engine's locale format
 * helpers, giving clock tests an expectation made independently of the clock.
 */
#include "support/LocaleClock.h"

#include "engine/LocaleFormats.h"

namespace orvelle::test {

QString localeClockText(ClockFace face, bool milliseconds, const QLocale& locale,
                        const QDateTime& moment, qint64 elapsedMs) {
    // The locale's decimal point plus "zzz" appends three-digit milliseconds, for example
    // 12:03:04.567 where the point is '.'.
    const QString fraction = locale.decimalPoint() + QStringLiteral("zzz");
    if (face == ClockFace::Elapsed)
        return QTime(0, 0)
            .addMSecs(int(elapsedMs))
            .toString(milliseconds ? QStringLiteral("HH:mm:ss") + fraction
                                   : QStringLiteral("HH:mm:ss"));
    QString format = longTimeFormat(locale);
    if (milliseconds)
        format.replace(QStringLiteral("ss"), QStringLiteral("ss") + fraction);
    const QString time = locale.toString(moment.time(), format);
    if (face == ClockFace::TimeOfDay)
        return time;
    // Any face other than the two above gets the short date, a space, then the time.
    return shortDateText(moment.date(), locale) + QLatin1Char(' ') + time;
}

} // namespace orvelle::test
