#include "engine/BatchProgress.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace orvelle;

namespace {

// Twenty files of mixed lengths, in seconds, in queue order.
const std::vector<double> kMixedLengths = {12, 3, 40, 7,  25, 5,  60, 9, 2,  18,
                                           33, 4, 15, 50, 6,  11, 28, 1, 21, 8};

struct Estimate {
    double at = 0;
    double left = 0;
};

// A run played on a clock of its own: the lengths are learnt as the run starts; each place
// takes the next file, opens it for `opening` seconds, then encodes it at `speed` seconds of
// video per second. Returns each estimate with the time it was made, and the run's end.
std::pair<std::vector<Estimate>, double> playRun(const std::vector<double>& lengths, int jobs,
                                                 double speed, double opening) {
    constexpr double kTick = 0.1; // the encoders report ten times a second
    const int files = int(lengths.size());
    BatchProgress progress(files, jobs);
    struct Place {
        int file = -1;
        double since = 0;
        bool encoding = false;
    };
    std::vector<Place> places(static_cast<size_t>(jobs));
    int next = 0;
    int finished = 0;
    double now = 0;
    std::vector<Estimate> estimates;
    for (int i = 0; i < files; ++i)
        progress.setLength(i, lengths[size_t(i)]);
    const auto fill = [&] {
        for (Place& place : places)
            if (place.file < 0 && next < files) {
                place = {next, now, false};
                progress.started(next++, now);
            }
    };
    fill();
    while (finished < files) {
        now += kTick;
        for (Place& place : places) {
            if (place.file < 0)
                continue;
            const double busy = now - place.since;
            if (busy < opening)
                continue;
            if (!place.encoding) {
                place.encoding = true;
                progress.encoding(place.file, place.since + opening);
            }
            const double length = lengths[size_t(place.file)];
            const double fraction = std::min(1.0, (busy - opening) * speed / length);
            progress.setFraction(place.file, fraction, now);
            if (fraction >= 1) {
                progress.encoded(place.file, now);
                place.file = -1;
                ++finished;
            }
        }
        fill();
        if (const auto left = progress.secondsLeft(now))
            estimates.push_back({now, *left});
    }
    return {estimates, now};
}

} // namespace

class TestBatchProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barFollowsTheLengthsDone();
    void unknownLengthsWeighAsTheKnownOnAverage();
    void droppedFilesLeaveNothingToDo();
    void noEstimateBeforeAnyHeadway();
    void estimatingUntilAFileEnds();
    void estimatesHoldAfterTheFirstQuarter_data();
    void estimatesHoldAfterTheFirstQuarter();
};

void TestBatchProgress::barFollowsTheLengthsDone() {
    BatchProgress progress(3);
    for (int i = 0; i < 3; ++i)
        progress.setLength(i, i == 0 ? 80 : 10);
    progress.setFraction(0, 0.5, 1);
    QCOMPARE(progress.fraction(), 0.4);
    progress.encoded(0, 2);
    QCOMPARE(progress.fraction(), 0.8);
    progress.setFraction(1, 0.5, 3);
    QCOMPARE(progress.fraction(), 0.85);
    // Two at once: both fractions count.
    progress.setFraction(2, 0.5, 3);
    QCOMPARE(progress.fraction(), 0.9);
}

void TestBatchProgress::unknownLengthsWeighAsTheKnownOnAverage() {
    BatchProgress progress(4);
    // Nothing known: every file weighs the same, as the share of files would.
    progress.encoded(0, 1);
    QCOMPARE(progress.fraction(), 0.25);
    progress.setLength(0, 30);
    progress.setLength(1, 10);
    progress.setFraction(1, 1.0, 2);
    // 30 + 10 done of 30 + 10 + 20 + 20.
    QCOMPARE(progress.fraction(), 0.5);
}

void TestBatchProgress::droppedFilesLeaveNothingToDo() {
    BatchProgress progress(2);
    progress.setLength(0, 10);
    progress.setLength(1, 10);
    progress.started(0, 0);
    progress.encoding(0, 0);
    progress.setFraction(0, 0.5, 5);
    progress.dropped(0);
    QCOMPARE(progress.fraction(), 0.5);
    progress.started(1, 5);
    progress.encoding(1, 5);
    progress.setFraction(1, 0.5, 10);
    // The failed file's encode does not count: 5 s of video in the 5 s of the second file.
    QCOMPARE(progress.secondsLeft(10).value(), 5.0);
    progress.encoded(1, 15);
    QCOMPARE(progress.fraction(), 1.0);
}

void TestBatchProgress::noEstimateBeforeAnyHeadway() {
    BatchProgress progress(2);
    QVERIFY(!progress.secondsLeft(5).has_value());
    progress.setLength(0, 100);
    progress.setLength(1, 100);
    progress.started(0, 0);
    progress.encoding(0, 0);
    progress.setFraction(0, 0.001, 1);
    QVERIFY(!progress.secondsLeft(5).has_value());
    QVERIFY(!BatchProgress().secondsLeft(5).has_value());
}

void TestBatchProgress::estimatingUntilAFileEnds() {
    // Twelve files of a minute, one at a time: halfway through the first, a guess of its own
    // cost would be all there is.
    BatchProgress progress(12);
    for (int i = 0; i < 12; ++i)
        progress.setLength(i, 60);
    progress.started(0, 0);
    progress.encoding(0, 2);
    progress.setFraction(0, 0.5, 7);
    QVERIFY(!progress.secondsLeft(7).has_value());
    progress.setFraction(0, 1.0, 12);
    progress.encoded(0, 12.5);
    progress.started(1, 12.5);
    QVERIFY(progress.secondsLeft(13).has_value());
}

void TestBatchProgress::estimatesHoldAfterTheFirstQuarter_data() {
    QTest::addColumn<int>("jobs");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("opening");
    QTest::addColumn<bool>("longestLast");
    QTest::newRow("one at a time") << 1 << 8.0 << 0.2 << false;
    QTest::newRow("two at once") << 2 << 4.0 << 0.2 << false;
    QTest::newRow("four at once") << 4 << 2.0 << 0.2 << false;
    QTest::newRow("slow openings") << 1 << 20.0 << 0.5 << false;
    QTest::newRow("two at once, slow openings") << 2 << 10.0 << 0.5 << true;
    QTest::newRow("long files last") << 2 << 4.0 << 0.2 << true;
}

void TestBatchProgress::estimatesHoldAfterTheFirstQuarter() {
    QFETCH(int, jobs);
    QFETCH(double, speed);
    QFETCH(double, opening);
    QFETCH(bool, longestLast);
    std::vector<double> lengths = kMixedLengths;
    if (longestLast)
        std::sort(lengths.begin(), lengths.end());
    const auto [estimates, end] = playRun(lengths, jobs, speed, opening);
    int checked = 0;
    for (const Estimate& estimate : estimates) {
        if (estimate.at < end / 4)
            continue;
        const double really = end - estimate.at;
        // The last tick's rounding aside, every estimate is within a quarter of the truth.
        const double allowed = std::max(0.25 * really, 0.2);
        QVERIFY2(std::abs(estimate.left - really) <= allowed,
                 qPrintable(QStringLiteral("at %1 s of %2 s: %3 s left said, %4 s really")
                                .arg(estimate.at)
                                .arg(end)
                                .arg(estimate.left)
                                .arg(really)));
        ++checked;
    }
    QVERIFY(checked > 20);
}

QTEST_GUILESS_MAIN(TestBatchProgress)
#include "TestBatchProgress.moc"
