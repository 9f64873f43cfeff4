#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

namespace orvelle {

// Learns how long each queued source is, one after the other on a thread of its own, while
// the run goes on: so the run weighs every file by its length from the start, not only the
// files it has opened. A source that is not a regular file is not opened (it could block);
// one that cannot be read is told as 0, not known. Ending the survey (or destroying it)
// stops it at its next file; nothing waits for it.
class LengthSurvey : public QObject {
    Q_OBJECT
public:
    explicit LengthSurvey(const QStringList& sources, QObject* parent = nullptr);
    ~LengthSurvey() override;

Q_SIGNALS:
    void lengthFound(int index, double seconds);

private:
    QFutureWatcher<double> m_watcher;
};

} // namespace orvelle
