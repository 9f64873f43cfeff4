#include "engine/LengthSurvey.h"

#include "platform/MediaInspector.h"

#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace orvelle {

namespace {

// One thread: the survey should not compete with the encoders for the cores or the disk.
// Never waited for, as a source on a mount that stopped answering may hold it.
QThreadPool& surveyThread() {
    static QThreadPool* const pool = [] {
        auto* thread = new QThreadPool;
        thread->setMaxThreadCount(1);
        return thread;
    }();
    return *pool;
}

void survey(QPromise<double>& promise, const QStringList& sources) {
    for (int i = 0; i < sources.size(); ++i) {
        if (promise.isCanceled())
            return;
        const QString& source = sources.at(i);
        // A special file is refused unopened, and has no length.
        promise.addResult(InspectMedia(source).durationSeconds.value_or(0.0), i);
    }
}

} // namespace

LengthSurvey::LengthSurvey(const QStringList& sources, QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFutureWatcher<double>::resultReadyAt, this,
            [this](int index) { Q_EMIT lengthFound(index, m_watcher.resultAt(index)); });
    m_watcher.setFuture(QtConcurrent::run(&surveyThread(), survey, sources));
}

LengthSurvey::~LengthSurvey() {
    m_watcher.disconnect(this);
    m_watcher.cancel();
}

} // namespace orvelle
