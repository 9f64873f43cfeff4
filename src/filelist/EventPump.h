#pragma once

#include <QElapsedTimer>

namespace orvelle {

// Handles pending events when some time has passed since it last did, so a long loop can
// call it at every step without spending its time on event handling.
class EventPump {
public:
    explicit EventPump(int intervalMs = 20) : m_intervalMs(intervalMs) { m_sinceLast.start(); }
    void operator()();

private:
    int m_intervalMs;
    QElapsedTimer m_sinceLast;
};

} // namespace orvelle
