/*
 * Checks that a StopSignals object turns each of four stop signals raised in the process into
 * exactly one stopRequested emission. It also checks that such a signal, connected to
 * BatchRun::requestStop, ends a run whose inspector is stuck in a loop. The hung inspector and the
 * test share two atomic flags through shared_ptr copies. One flag keeps the inspector looping and
 * the other tells the test it has been entered. The test waits on the second before raising
 * SIGTERM and clears the first only after its checks.
 */
#include "cli/StopSignals.h"
#include "engine/BatchRun.h"
#include "support/ScriptedObserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <memory>

using namespace orvelle;
using namespace std::chrono_literals;

class TestStopSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachSignalAsksForAStop_data();
    void eachSignalAsksForAStop();
    void signalEndsARunWhoseInspectionHangs();
};

// Each row raises one signal, so a signal left out of StopSignals fails only its own row.
void TestStopSignals::eachSignalAsksForAStop_data() {
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGQUIT") << int(SIGQUIT);
}

void TestStopSignals::eachSignalAsksForAStop() {
    QFETCH(int, stopSignal);
    StopSignals stopSignals;
    QSignalSpy stop(&stopSignals, &StopSignals::stopRequested);
    ::raise(stopSignal);
    // wait spins the event loop for up to five seconds, so an emission delivered through that loop
    // is still seen.
    QVERIFY(stop.wait(5000));
    // One raise must give one request, not a repeat.
    QCOMPARE(stop.size(), 1);
}

void TestStopSignals::signalEndsARunWhoseInspectionHangs() {
    // The source's inspection never answers, as on a network folder that stopped answering;
    // SIGTERM still ends the run at once.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("hung.mp4"));
    test::ScriptedObserver host({source});
    host.options.SaveToFolder = false;
    BatchRun run(host, host.bar, host.reporter);
    // Held stays true for the whole run, so the inspector below never returns on its own; the
    // shared_ptr copies keep both flags alive for the lambda.
    const auto held = std::make_shared<std::atomic<bool>>(true);
    const auto entered = std::make_shared<std::atomic<bool>>(false);
    // The inspector marks that it was entered, then sleeps in 5 ms steps for as long as held is
    // set.
    run.setInspector([held, entered](const QString&) {
        *entered = true;
        while (*held)
            QThread::msleep(5);
        return MediaFacts{};
    });
    StopSignals stopSignals;
    // Ties the signal to the run, so stopping depends on this connection alone.
    connect(&stopSignals, &StopSignals::stopRequested, &run, &BatchRun::requestStop);
    QSignalSpy finished(&run, &BatchRun::finished);
    run.start(host.snapshot());
    // SIGTERM must arrive while the inspection hangs, not before the run has reached it.
    QTRY_VERIFY_WITH_TIMEOUT(*entered, 10000);
    ::raise(SIGTERM);
    // Two seconds is far less than the inspector would take, since it never ends while held is
    // set.
    QVERIFY(finished.wait(2000));
    // Held is still true, so the run finished without waiting for the inspection to return.
    QVERIFY(*held);
    QVERIFY(run.result().stopped);
    // The file's last event is a stop with an empty reason after the colon.
    QCOMPARE(host.fileEvents.last(), source + QStringLiteral(" Stopped: "));
    // After the stop the bar's caption is back to its resting text.
    QCOMPARE(host.bar.caption(), QStringLiteral("Progress Bar"));
    *held = false;
}

QTEST_GUILESS_MAIN(TestStopSignals)
#include "TestStopSignals.moc"
