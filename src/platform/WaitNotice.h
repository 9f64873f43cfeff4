#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace orvelle {

class ProgressDisplay;

// What the notice of a long wait shows and where it starts.
struct ProgressRequest {
    ProgressDisplay* bar = nullptr;
    QString caption;
    std::optional<int> startValue;
    std::optional<int> fileCount;
};

// Keeps the user informed while an encoder runs: a timer counts polls, and from the 50th on
// the caption reads "CAPTION, Please wait.. N" while the bar creeps forward every 150 polls.
class WaitNotice : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollsBeforeNotice = 50;
    static constexpr int kPollsPerCreep = 150;

    explicit WaitNotice(std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100),
                        QObject* parent = nullptr);

    // Starts counting from nothing for this wait.
    void begin(const ProgressRequest& request);
    // Ends the wait: the caption goes back to the one asked for, or "Progress Bar".
    void end();
    bool isWaiting() const { return m_poll.isActive(); }

private:
    void polled();

    QTimer m_poll;
    ProgressRequest m_request;
    int m_polls = 0;
};

// The bar's value after `pollsPastNotice` polls beyond the notice, or nothing when this
// poll does not move the bar. Always within 0 to 100.
std::optional<int> creepingBarValue(int pollsPastNotice, std::optional<int> startValue,
                                    std::optional<int> fileCount);

} // namespace orvelle
