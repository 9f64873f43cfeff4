#include "platform/ProcessRunner.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

ProcessCommand shell(const QString& script) {
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}};
}

// The ends the runner says, number and outcome, collected until `count` have come or the
// deadline has passed.
QList<std::pair<int, ProcessOutcome>> ends(ProcessRunner& runner, int count,
                                           std::chrono::milliseconds deadline = 20s) {
    QList<std::pair<int, ProcessOutcome>> seen;
    const QMetaObject::Connection collecting = QObject::connect(
        &runner, &ProcessRunner::ended, [&seen](int number, const ProcessOutcome& outcome) {
            seen.append({number, outcome});
        });
    if (!QTest::qWaitFor([&] { return seen.size() >= count; }, int(deadline.count())))
        qWarning("%d of %d processes ended in time", int(seen.size()), count);
    QObject::disconnect(collecting);
    return seen;
}

// Runs one process to its end.
ProcessOutcome outcomeOf(ProcessRunner& runner, const ProcessCommand& command) {
    runner.start(command);
    const auto seen = ends(runner, 1);
    return seen.isEmpty() ? ProcessOutcome{} : seen.first().second;
}

} // namespace

class TestProcessRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exitCodes_data();
    void exitCodes();
    void programThatCannotStart();
    void endIsSaidAtOnceNotBeforeItsStartIsKnown();
    void errorStreamIsKept();
    void standardInputIsClosed();
    void stopEndsTheProcess();
    void processThatEndedBeforeTheStopKeepsItsResult();
    void severalAtOnce();
    void stopEndsEveryProcess();
};

void TestProcessRunner::exitCodes_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("code");
    QTest::newRow("success") << "exit 0" << 0;
    QTest::newRow("failure") << "exit 3" << 3;
    QTest::newRow("high code") << "exit 255" << 255;
}

void TestProcessRunner::exitCodes() {
    QFETCH(QString, script);
    ProcessRunner runner;
    const ProcessOutcome outcome = outcomeOf(runner, shell(script));
    QVERIFY(outcome.started);
    QTEST(outcome.exitCode, "code");
}

void TestProcessRunner::programThatCannotStart() {
    ProcessRunner runner;
    const ProcessOutcome outcome = outcomeOf(runner, {QStringLiteral("/nonexistent/ffmpeg"), {}});
    QVERIFY(!outcome.started);
    QVERIFY(outcome.exitCode < 0);
    QCOMPARE(outcome.exitCode, ProcessOutcome::kStartFailure);
    QVERIFY(!runner.isBusy());
}

void TestProcessRunner::endIsSaidAtOnceNotBeforeItsStartIsKnown() {
    // Even a start that fails is said from the event loop, after start() has answered the
    // number the caller waits for.
    ProcessRunner runner;
    QSignalSpy ended(&runner, &ProcessRunner::ended);
    const int failed = runner.start({QStringLiteral("/nonexistent/ffmpeg"), {}});
    QVERIFY(ended.isEmpty());
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.first().first().toInt(), failed);
    // A process's own end is said as it happens; no poll is waited for.
    const int quick = runner.start(shell(QStringLiteral("exit 4")));
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.last().first().toInt(), quick);
    QCOMPARE(ended.last().last().value<ProcessOutcome>().exitCode, 4);
}

void TestProcessRunner::errorStreamIsKept() {
    ProcessRunner runner;
    const ProcessOutcome outcome =
        outcomeOf(runner, shell(QStringLiteral("echo first >&2; echo 'last words' >&2; exit 1")));
    QCOMPARE(outcome.errorOutput, QByteArray("first\nlast words\n"));
    QVERIFY(!outcome.succeeded());
}

void TestProcessRunner::standardInputIsClosed() {
    // A program that asks a question gets end-of-file at once instead of waiting forever.
    ProcessRunner runner;
    const ProcessOutcome outcome =
        outcomeOf(runner, shell(QStringLiteral("if read answer; then exit 7; else exit 9; fi")));
    QCOMPARE(outcome.exitCode, 9);
}

void TestProcessRunner::stopEndsTheProcess() {
    ProcessRunner runner;
    QTimer::singleShot(50ms, &runner, [&] { runner.stop(); });
    const ProcessOutcome outcome = outcomeOf(runner, shell(QStringLiteral("sleep 30")));
    QVERIFY(outcome.stopped);
    QVERIFY(!outcome.succeeded());
    QVERIFY(!runner.isBusy());
}

void TestProcessRunner::processThatEndedBeforeTheStopKeepsItsResult() {
    // The process has ended, but its end has not been handled yet when the stop comes: it
    // ended well on its own, and says so.
    ProcessRunner runner;
    runner.start(shell(QStringLiteral("exit 0")));
    QTest::qSleep(300);
    runner.stop();
    const auto seen = ends(runner, 1);
    QCOMPARE(seen.size(), 1);
    QVERIFY(!seen.first().second.stopped);
    QVERIFY(seen.first().second.succeeded());
}

void TestProcessRunner::severalAtOnce() {
    // Each process ends only once all three have started: run one after another, they
    // would never end.
    QTemporaryDir dir;
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString script =
        QStringLiteral("echo x >> '%1'; while [ $(wc -l < '%1') -lt 3 ]; do sleep 0.02; done; "
                       "exit %2");
    ProcessRunner runner;
    QList<int> numbers;
    for (int code : {3, 4, 5})
        numbers.append(runner.start(shell(script.arg(started).arg(code))));
    QCOMPARE(runner.running(), 3);
    // The deadline: stopped processes fail the test instead of hanging it.
    QTimer::singleShot(10s, &runner, [&] { runner.stop(); });
    QMap<int, int> codes;
    for (const auto& [number, outcome] : ends(runner, 3)) {
        QVERIFY(outcome.started && !outcome.stopped);
        codes.insert(number, outcome.exitCode);
    }
    QCOMPARE(codes.keys(), numbers);
    QCOMPARE(codes.values(), (QList<int>{3, 4, 5}));
    QVERIFY(!runner.isBusy());
}

void TestProcessRunner::stopEndsEveryProcess() {
    ProcessRunner runner;
    runner.start(shell(QStringLiteral("sleep 30")));
    runner.start(shell(QStringLiteral("sleep 30")));
    QTimer::singleShot(50ms, &runner, [&] { runner.stop(); });
    const auto seen = ends(runner, 2);
    QCOMPARE(seen.size(), 2);
    for (const auto& [number, outcome] : seen) {
        QVERIFY(outcome.stopped);
        QVERIFY(!outcome.succeeded());
    }
    QVERIFY(!runner.isBusy());
}

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "TestProcessRunner.moc"
