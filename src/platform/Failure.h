#pragma once

#include <QString>

#include <stdexcept>

namespace orvelle {

// What a failing operation throws: a description the error report shows as it stands.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

} // namespace orvelle
