#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace orvelle::test {

// A list written as plain literals: arguments, names, expected lines.
inline QStringList strings(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

} // namespace orvelle::test
