#pragma once

#include <QObject>

class QSocketNotifier;

namespace orvelle {

// Turns SIGINT, SIGTERM, SIGHUP (the terminal closed) and SIGQUIT into a Qt signal on the
// main thread, so a stop can end the encoders and clean up instead of killing the program
// mid-write.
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
