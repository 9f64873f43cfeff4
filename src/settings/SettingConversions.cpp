#include "settings/SettingConversions.h"

#include "platform/Failure.h"
#include "platform/Rounding.h"

#include <limits>

namespace orvelle {

namespace {

[[noreturn]] void typeMismatch(const QString& text) {
    throw Failure(QStringLiteral("Type mismatch: \"%1\"").arg(text));
}

long long wholeNumber(const QString& text, long long low, long long high) {
    const double number = settingToNumber(text);
    const long long whole = roundHalfEven(number);
    if (whole < low || whole > high)
        throw Failure(QStringLiteral("Overflow: \"%1\"").arg(text));
    return whole;
}

} // namespace

double settingToNumber(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        typeMismatch(text);
    return number;
}

int settingToInt32(const QString& text) {
    return int(
        wholeNumber(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

int settingToInt16(const QString& text) {
    return int(
        wholeNumber(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

bool settingToTruth(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return settingToNumber(text) != 0;
}

bool settingIsExactlyTrue(const QString& text) {
    return text == QStringLiteral("True");
}

QString fontSizeSettingText(double points) {
    return QString::number(static_cast<float>(points), 'g', 7);
}

} // namespace orvelle
