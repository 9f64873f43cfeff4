/*
 * Shows a wait notice on a progress bar once a poll timer has fired kPollsBeforeNotice times. It
 * appends a poll count to the caption and, every kPollsPerCreep polls past the notice, creeps the
 * bar's value toward a limit. begin() restarts the count, and end() stops the timer and puts the
 * caption back.
 */
#include "platform/WaitNotice.h"

#include "platform/ProgressDisplay.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace orvelle {

std::optional<int> creepingBarValue(int pollsPastNotice, std::optional<int> startValue,
                                    std::optional<int> fileCount) {
    // Only polls a whole multiple of kPollsPerCreep past the notice move the bar; without a start
    // value it never moves.
    if (!startValue || pollsPastNotice < 0 || pollsPastNotice % WaitNotice::kPollsPerCreep != 0)
        return std::nullopt;
    const double start = *startValue;
    double step = 0;
    double limit = 0;
    if (fileCount && *fileCount > 0) {
        // With files, each creep is a tenth of one file's share, stopping one step short of the
        // next file's start: 4 files from 20 give step round(2.5)=2 and limit round(25+20-2)=43.
        step = static_cast<double>(roundHalfEven(100.0 / *fileCount / 10.0));
        limit = static_cast<double>(roundHalfEven(100.0 / *fileCount + start - step));
    } else {
        // Without a file count it creeps a tenth of what remains: from 40, step 6 and limit 94.
        step = static_cast<double>(roundHalfEven((100.0 - start) / 10.0));
        limit = 100.0 - step;
    }
    const double target =
        static_cast<double>(pollsPastNotice) / WaitNotice::kPollsPerCreep * step + start;
    const double value = target >= limit ? limit : target;
    return std::clamp(static_cast<int>(roundHalfEven(value)), 0, 100);
}

WaitNotice::WaitNotice(std::chrono::milliseconds pollInterval, QObject* parent) : QObject(parent) {
    m_poll.setInterval(pollInterval);
    connect(&m_poll, &QTimer::timeout, this, &WaitNotice::polled);
}

void WaitNotice::begin(const ProgressRequest& request) {
    m_request = request;
    m_polls = 0;
    m_poll.start();
}

void WaitNotice::end() {
    // Calling end() before begin(), or a second time, leaves the caption alone.
    if (!m_poll.isActive())
        return;
    m_poll.stop();
    // An empty caption is put back as a default text rather than left blank.
    if (m_request.bar)
        m_request.bar->setCaption(m_request.caption.isEmpty() ? QStringLiteral("Progress Bar")
                                                              : m_request.caption);
}

void WaitNotice::polled() {
    if (!m_request.bar || ++m_polls < kPollsBeforeNotice)
        return;
    const int pastNotice = m_polls - kPollsBeforeNotice;
    const QString separator = m_request.caption.isEmpty() ? QString() : QStringLiteral(", ");
    m_request.bar->setCaption(m_request.caption + separator + QStringLiteral("Please wait.. ") +
                              QString::number(pastNotice));
    if (const auto value = creepingBarValue(pastNotice, m_request.startValue, m_request.fileCount))
        m_request.bar->setValue(*value);
}

} // namespace orvelle
