#pragma once

#include "platform/Failure.h"

#include <QString>

#include <optional>

namespace orvelle {

// A stored text read as a value: the value, or why the text does not convert.
template <typename T> class Converted {
public:
    Converted(T value) : m_value(value) {}
    static Converted failed(const QString& why) { return Converted(std::nullopt, why); }

    bool ok() const { return m_value.has_value(); }
    const QString& failure() const { return m_failure; }
    T valueOr(T fallback) const { return m_value.value_or(fallback); }
    // For the start-up steps that report a stored text that does not convert.
    T valueOrThrow() const {
        if (!m_value)
            throw Failure(m_failure);
        return *m_value;
    }

private:
    Converted(std::optional<T> value, const QString& failure)
        : m_value(value), m_failure(failure) {}

    std::optional<T> m_value;
    QString m_failure;
};

Converted<int> settingToInt32(const QString& text);  // colours
Converted<int> settingToInt16(const QString& text);  // check box state, font size (halves to even)
Converted<bool> settingToTruth(const QString& text); // "True"/"False" or a number, non-zero true
Converted<double> settingToNumber(const QString& text); // "Background Type"
bool settingIsExactlyTrue(const QString& text);         // font style flags: only "True" is on
// A font size as the decimal text of a single-precision number, without trailing zeros.
QString fontSizeSettingText(double points);

} // namespace orvelle
