#pragma once

#include <QObject>

namespace orvelle {

// Whether the window is at work: one hold for a run, one for each folder scan of its own (a
// drop's scan holds none). Removing entries is refused while any is held, and the window shows
// the busy pointer.
class BusyState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isBusy() const { return m_holds > 0; }
    void hold(bool on);

Q_SIGNALS:
    // Only when busy turns into idle or back.
    void changed(bool busy);

private:
    int m_holds = 0;
};

} // namespace orvelle
