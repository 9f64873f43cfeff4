/*
 * Checks the reader that turns an encoder's key=value progress report into a fraction of a known
 * length and an estimate of the time left. The data-driven case feeds the report in pieces and
 * records at most one fraction per piece, so each row's list shows which pieces counted. The last
 * case runs a shell script through the process runner, which hands fractions to a callback as the
 * script prints them.
 */
#include "platform/EncoderProgress.h"
#include "platform/ProcessRunner.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace orvelle;

using Fractions = QList<double>;

class TestEncoderProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void positionsAgainstTheLength_data();
    void positionsAgainstTheLength();
    void timeLeftAtThePaceSoFar();
    void reportingArgumentsComeFirst();
    void runnerHandsOnTheReport();
};

void TestEncoderProgress::positionsAgainstTheLength_data() {
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<double>("duration");
    QTest::addColumn<Fractions>("fractions");
    // With a length of 4 s, 1 s gives 0.25 and 3 s gives 0.75, and the end line gives 1.0 whatever
    // the last position was.
    QTest::newRow("microseconds, then the end")
        << QByteArrayList{"frame=10\nout_time_us=1000000\nprogress=continue\n",
                          "out_time_us=3000000\nprogress=continue\n", "progress=end\n"}
        << 4.0 << Fractions{0.25, 0.75, 1.0};
    // One minute and 0.5 s is 60.5 s, which is half of 121.
    QTest::newRow("clock text") << QByteArrayList{"out_time=00:01:00.500000\n"} << 121.0
                                << Fractions{0.5};
    // Only a finished line counts: 2 s of 8 is seen once, after the newline piece.
    QTest::newRow("a line cut in two")
        << QByteArrayList{"out_time_u", "s=2000000", "\n"} << 8.0 << Fractions{0.25};
    // Unknown and negative positions add nothing, and the last piece names 0.5 s three ways but
    // yields a single entry.
    QTest::newRow("not yet known, negative, repeated")
        << QByteArrayList{"out_time_us=N/A\nout_time=N/A\n", "out_time_us=-23000\n",
                          "out_time_us=500000\nout_time_ms=500000\nout_time=00:00:00.500000\n"}
        << 1.0 << Fractions{0.5};
    QTest::newRow("past the length stays whole")
        << QByteArrayList{"out_time_us=5000000\n"} << 4.0 << Fractions{1.0};
    QTest::newRow("length unknown")
        << QByteArrayList{"out_time_us=5000000\nprogress=end\n"} << 0.0 << Fractions{};
    QTest::newRow("carriage returns")
        << QByteArrayList{"out_time_us=1000000\r\nprogress=continue\r\n"} << 2.0 << Fractions{0.5};
}

void TestEncoderProgress::positionsAgainstTheLength() {
    QFETCH(QByteArrayList, pieces);
    QFETCH(double, duration);
    // A length of zero in the data stands for no length, and then no fraction is ever given.
    EncoderProgress report(duration > 0 ? std::optional<double>(duration) : std::nullopt);
    Fractions seen;
    for (const QByteArray& piece : pieces)
        if (report.read(piece) && report.fraction())
            seen.append(*report.fraction());
    QTEST(seen, "fractions");
}

void TestEncoderProgress::timeLeftAtThePaceSoFar() {
    EncoderProgress report(10.0);
    // Before any position is read there is no pace to go on, so there is no estimate.
    QVERIFY(!report.secondsLeft(3));
    report.read("out_time_us=2500000\n");
    QCOMPARE(report.secondsLeft(3).value(), 9.0); // a quarter in 3 s: 9 s for the rest
    report.read("progress=end\n");
    // Once the end line is read, nothing is left, however long it took.
    QCOMPARE(report.secondsLeft(12).value(), 0.0);
}

void TestEncoderProgress::reportingArgumentsComeFirst() {
    // The "-progress pipe:1" pair goes before the caller's own arguments, and the program is kept
    // as given.
    const ProcessCommand command = EncoderProgress::reporting(
        {QStringLiteral("ffmpeg"), {QStringLiteral("-i"), QStringLiteral("a.mp4")}});
    QCOMPARE(command.program, QStringLiteral("ffmpeg"));
    QCOMPARE(command.arguments, (QStringList{QStringLiteral("-progress"), QStringLiteral("pipe:1"),
                                             QStringLiteral("-i"), QStringLiteral("a.mp4")}));
}

void TestEncoderProgress::runnerHandsOnTheReport() {
    // The report arrives in pieces while the process runs, and what it wrote last is read
    // after its end.
    ProcessRunner runner;
    Fractions seen;
    // A length of 2 s turns the printed positions into 0.25, 0.75 and then 1.0; the callback
    // ignores its second argument.
    runner.start({QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("printf 'out_time_us=500000\\nprogress=continue\\n'; sleep 0.2; "
                                  "printf 'out_time_us=1500000\\nprogress=continue\\n'; sleep 0.2; "
                                  "printf 'progress=end\\n'")}},
                 {2.0, [&](double fraction, std::optional<double>) { seen.append(fraction); }});
    QSignalSpy ended(&runner, &ProcessRunner::ended);
    QVERIFY(ended.wait(20000));
    QVERIFY(ended.first().last().value<ProcessOutcome>().succeeded());
    // Pieces that arrive together are handed on once, at the later position.
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first(), 0.25);
    QCOMPARE(seen.last(), 1.0);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

QTEST_GUILESS_MAIN(TestEncoderProgress)
#include "TestEncoderProgress.moc"
