#include "platform/ProcessRunner.h"
#include "support/RecordingProgress.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

ProcessCommand shell(const QString& script) {
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}};
}

} // namespace

class TestProcessRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exitCodes_data();
    void exitCodes();
    void programThatCannotStart();
    void waitEndsWithTheProcessNotWithThePoll();
    void errorStreamIsKept();
    void standardInputIsClosed();
    void captionCountsAndIsRestored_data();
    void captionCountsAndIsRestored();
    void creepingValues_data();
    void creepingValues();
    void quickProcessLeavesCaptionAlone();
    void stopEndsTheProcess();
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
    ProcessRunner runner(1ms);
    const ProcessOutcome plain = runner.ShellAndWait(shell(script));
    QVERIFY(plain.started);
    QTEST(plain.exitCode, "code");
    test::RecordingProgress bar;
    const ProcessOutcome withBar = runner.ShellAndWaitProgress(shell(script), {&bar, {}, 0, 1});
    QTEST(withBar.exitCode, "code");
}

void TestProcessRunner::programThatCannotStart() {
    ProcessRunner runner(1ms);
    test::RecordingProgress bar;
    const ProcessOutcome outcome =
        runner.ShellAndWaitProgress({QStringLiteral("/nonexistent/ffmpeg"), {}},
                                    {&bar, QStringLiteral("Processing: a.mp4"), 50, 2});
    QVERIFY(!outcome.started);
    QVERIFY(outcome.exitCode < 0);
    QCOMPARE(outcome.exitCode, ProcessOutcome::kStartFailure);
    QVERIFY(bar.captions.isEmpty());
    QVERIFY(bar.values.isEmpty());
}

void TestProcessRunner::waitEndsWithTheProcessNotWithThePoll() {
    // With a poll interval of an hour, only the process's own end can finish the wait.
    ProcessRunner runner(std::chrono::hours(1));
    test::RecordingProgress bar;
    QCOMPARE(
        runner.ShellAndWaitProgress(shell(QStringLiteral("exit 4")), {&bar, {}, 0, 1}).exitCode, 4);
    QCOMPARE(runner.ShellAndWait(shell(QStringLiteral("exit 5"))).exitCode, 5);
}

void TestProcessRunner::errorStreamIsKept() {
    ProcessRunner runner(1ms);
    const ProcessOutcome outcome =
        runner.ShellAndWait(shell(QStringLiteral("echo first >&2; echo 'last words' >&2; exit 1")));
    QCOMPARE(outcome.errorOutput, QByteArray("first\nlast words\n"));
    QVERIFY(!outcome.succeeded());
}

void TestProcessRunner::standardInputIsClosed() {
    // A program that asks a question gets end-of-file at once instead of waiting forever.
    ProcessRunner runner(1ms);
    const ProcessOutcome outcome =
        runner.ShellAndWait(shell(QStringLiteral("if read answer; then exit 7; else exit 9; fi")));
    QCOMPARE(outcome.exitCode, 9);
}

void TestProcessRunner::captionCountsAndIsRestored_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("firstNotice");
    QTest::addColumn<QString>("restored");
    QTest::newRow("with caption") << "Processing: a.mp4"
                                  << "Processing: a.mp4, Please wait.. 0"
                                  << "Processing: a.mp4";
    QTest::newRow("empty caption") << ""
                                   << "Please wait.. 0"
                                   << "Progress Bar";
}

void TestProcessRunner::captionCountsAndIsRestored() {
    QFETCH(QString, caption);
    ProcessRunner runner(1ms);
    test::RecordingProgress bar;
    // Runs until the counter has shown at least three steps.
    const ProcessOutcome outcome =
        runner.ShellAndWaitProgress(shell(QStringLiteral("sleep 1")), {&bar, caption, 25, 4});
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(bar.captions.size() >= 4, qPrintable(bar.captions.join(QLatin1Char('|'))));
    QTEST(bar.captions.first(), "firstNotice");
    const QString prefix = caption.isEmpty() ? QString() : caption + QStringLiteral(", ");
    for (int i = 0; i + 1 < bar.captions.size(); ++i)
        QCOMPARE(bar.captions[i], prefix + QStringLiteral("Please wait.. ") + QString::number(i));
    QTEST(bar.captions.last(), "restored");
    QTEST(bar.caption(), "restored");
    QCOMPARE(bar.values.value(0), 25);
}

void TestProcessRunner::creepingValues_data() {
    QTest::addColumn<int>("pollsPastNotice");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("expected"); // -1: the bar does not move on this poll
    QTest::newRow("third of four at notice") << 0 << 75 << 4 << 75;
    QTest::newRow("third of four, 150") << 150 << 75 << 4 << 77;
    QTest::newRow("third of four, 300") << 300 << 75 << 4 << 79;
    QTest::newRow("third of four held at limit") << 150 * 40 << 75 << 4 << 98;
    QTest::newRow("between creeps") << 149 << 75 << 4 << -1;
    QTest::newRow("single file never passes 100") << 150 << 100 << 1 << 100;
    QTest::newRow("twenty files do not creep") << 1500 << 50 << 20 << 50;
    QTest::newRow("without file count") << 150 << 40 << 0 << 46;
    QTest::newRow("without file count, limit") << 150 * 30 << 40 << 0 << 94;
}

void TestProcessRunner::creepingValues() {
    QFETCH(int, pollsPastNotice);
    QFETCH(int, start);
    QFETCH(int, files);
    QFETCH(int, expected);
    const auto value = creepingBarValue(pollsPastNotice, start,
                                        files > 0 ? std::optional<int>(files) : std::nullopt);
    QCOMPARE(value.value_or(-1), expected);
}

void TestProcessRunner::quickProcessLeavesCaptionAlone() {
    ProcessRunner runner(std::chrono::hours(1));
    test::RecordingProgress bar;
    bar.setCaption(QStringLiteral("Processing: a.mp4"));
    bar.captions.clear();
    runner.ShellAndWaitProgress(shell(QStringLiteral("exit 0")),
                                {&bar, QStringLiteral("Processing: a.mp4"), 50, 2});
    QCOMPARE(bar.captions, QStringList{QStringLiteral("Processing: a.mp4")});
    QVERIFY(bar.values.isEmpty());
}

void TestProcessRunner::stopEndsTheProcess() {
    ProcessRunner runner(1ms);
    QTimer::singleShot(50ms, &runner, [&] { runner.stop(); });
    const ProcessOutcome outcome = runner.ShellAndWait(shell(QStringLiteral("sleep 30")));
    QVERIFY(outcome.stopped);
    QVERIFY(!outcome.succeeded());
    QVERIFY(!runner.isBusy());
}

void TestProcessRunner::severalAtOnce() {
    // Each process ends only once all three have started: run one after another, they
    // would never end.
    QTemporaryDir dir;
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString script =
        QStringLiteral("echo x >> '%1'; while [ $(wc -l < '%1') -lt 3 ]; do sleep 0.02; done; "
                       "exit %2");
    ProcessRunner runner(1ms);
    QList<int> numbers;
    for (int code : {3, 4, 5})
        numbers.append(runner.start(shell(script.arg(started).arg(code))));
    QCOMPARE(runner.running(), 3);
    // The deadline: stopped processes fail the test instead of hanging it.
    QTimer::singleShot(10s, &runner, [&] { runner.stop(); });
    QMap<int, int> codes;
    for (int i = 0; i < 3; ++i) {
        const auto [number, outcome] = runner.waitForAny();
        QVERIFY(outcome.started && !outcome.stopped);
        codes.insert(number, outcome.exitCode);
    }
    QCOMPARE(codes.keys(), numbers);
    QCOMPARE(codes.values(), (QList<int>{3, 4, 5}));
    QVERIFY(!runner.isBusy());
}

void TestProcessRunner::stopEndsEveryProcess() {
    ProcessRunner runner(1ms);
    runner.start(shell(QStringLiteral("sleep 30")));
    runner.start(shell(QStringLiteral("sleep 30")));
    QTimer::singleShot(50ms, &runner, [&] { runner.stop(); });
    for (int i = 0; i < 2; ++i) {
        const ProcessOutcome outcome = runner.waitForAny().second;
        QVERIFY(outcome.stopped);
        QVERIFY(!outcome.succeeded());
    }
    QVERIFY(!runner.isBusy());
}

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "TestProcessRunner.moc"
