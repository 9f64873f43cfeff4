/*
 * Turns stored setting texts into numbers, whole numbers of a fixed width and truths. Each result
 * is a Converted that holds either the value or a message quoting the text. The whole-number
 * readers go through settingToNumber, round the number, then check its range, so a text fails
 * either as a type mismatch or as an overflow.
 */
#include "settings/SettingConversions.h"

#include "platform/Rounding.h"

#include <limits>

namespace orvelle {

namespace {

// Both bounds are checked on the rounded long long before it is narrowed to int, so "40000" fails
// settingToInt16 (range -32768 to 32767) with "Overflow" instead of wrapping.
Converted<int> wholeNumber(const QString& text, long long low, long long high) {
    const Converted<double> number = settingToNumber(text);
    if (!number.ok())
        return Converted<int>::failed(number.failure());
    const long long whole = roundHalfEven(number.valueOr(0));
    if (whole < low || whole > high)
        return Converted<int>::failed(QStringLiteral("Overflow: \"%1\"").arg(text));
    return int(whole);
}

} // namespace

Converted<double> settingToNumber(const QString& text) {
    bool ok = false;
    // Blanks around the text are dropped first, so " 12 " reads as 12, while "abc" fails.
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        return Converted<double>::failed(QStringLiteral("Type mismatch: \"%1\"").arg(text));
    return number;
}

Converted<int> settingToInt32(const QString& text) {
    return wholeNumber(text, std::numeric_limits<qint32>::min(),
                       std::numeric_limits<qint32>::max());
}

Converted<int> settingToInt16(const QString& text) {
    return wholeNumber(text, std::numeric_limits<qint16>::min(),
                       std::numeric_limits<qint16>::max());
}

Converted<bool> settingToTruth(const QString& text) {
    const QString trimmed = text.trimmed();
    // "true" in any case is accepted here. Failing both words, a number decides: "0" is false, "2"
    // is true, and "yes" is a type mismatch.
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    const Converted<double> number = settingToNumber(text);
    if (!number.ok())
        return Converted<bool>::failed(number.failure());
    return number.valueOr(0) != 0;
}

bool settingIsExactlyTrue(const QString& text) {
    // The match is case-sensitive and untrimmed, so "true" or " True" read as off.
    return text == QStringLiteral("True");
}

QString fontSizeSettingText(double points) {
    // Narrowed to float, then written with at most seven significant digits, so 12.0 becomes "12"
    // and 10.5 becomes "10.5".
    return QString::number(static_cast<float>(points), 'g', 7);
}

} // namespace orvelle
