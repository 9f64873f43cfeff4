#include "engine/LocaleFormats.h"

#include <QRegularExpression>

namespace orvelle {

QString shortDateFormat(const QLocale& locale) {
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    return locale.dateFormat(QLocale::ShortFormat).replace(twoDigitYear, QStringLiteral("yyyy"));
}

QString longTimeFormat(const QLocale& locale) {
    // The time zone name is no part of a stamp.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

QString shortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, shortDateFormat(locale));
}

QString longTimeText(const QTime& time, const QLocale& locale) {
    return locale.toString(time, longTimeFormat(locale));
}

QString generalDateText(const QDateTime& value, const QLocale& locale) {
    if (value.time() == QTime(0, 0))
        return shortDateText(value.date(), locale);
    return shortDateText(value.date(), locale) + QLatin1Char(' ') +
           longTimeText(value.time(), locale);
}

QString timeWordText(const QTime& time, const QLocale& locale) {
    // The designator is cut from the text, not from the format: without it in the format
    // the hour would turn to the 24-hour clock.
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    QString text = longTimeText(time, locale);
    if (!designator.isEmpty() &&
        locale.timeFormat(QLocale::LongFormat).contains(QStringLiteral("A"), Qt::CaseInsensitive))
        text.remove(designator);
    return text.simplified();
}

} // namespace orvelle
