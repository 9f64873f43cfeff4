#pragma once

#include <QObject>

class QSocketNotifier;

namespace orvelle {

// Turns SIGINT and SIGTERM into a Qt signal on the main thread, so a stop can end the
// encoder and clean up instead of killing the program mid-write.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

Q_SIGNALS:
    void stopRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace orvelle
