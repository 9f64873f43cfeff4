#pragma once

#include "platform/ErrorReporter.h"
#include "platform/Failure.h"

#include <QString>

#include <exception>
#include <utility>

namespace orvelle {

// Runs the numbered steps of a procedure that reports a failing step and goes on with the
// next one, so that the procedure always reaches its end.
class GuardedProcedure {
public:
    GuardedProcedure(ErrorReporter& reporter, QString location)
        : m_reporter(reporter), m_location(std::move(location)) {}

    // Runs one step; on failure reports it with the step's line and answers false.
    template <typename Step> bool step(int line, Step&& body) {
        try {
            std::forward<Step>(body)();
            return true;
        } catch (const Failure& failure) {
            m_reporter.report(m_location, line, failure.description());
        } catch (const std::exception& failure) {
            m_reporter.report(m_location, line, QString::fromLocal8Bit(failure.what()));
        }
        return false;
    }

    const QString& location() const { return m_location; }

private:
    ErrorReporter& m_reporter;
    QString m_location;
};

} // namespace orvelle
