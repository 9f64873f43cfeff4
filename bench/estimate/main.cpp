// The time left a run tells, against the time that really remained: stamps 20 clips of mixed
// lengths (made here with the encoder's test source) with the real batch run, records each
// estimate as the run tells it, and prints, for the estimates after the first quarter of the
// run, the worst and the median error and the share within 25 % of the truth (target: every
// one). Usage: estimate_bench [FILES_AT_ONCE]
#include "engine/BatchObserver.h"
#include "engine/BatchRun.h"
#include "platform/ErrorReporter.h"
#include "platform/ProgressDisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Seconds of each clip, in queue order: short and long mixed.
const int kLengths[] = {6, 1, 14, 3, 9, 2, 20, 4, 1, 8, 12, 2, 5, 17, 3, 7, 10, 1, 11, 4};

struct Estimate {
    double at = 0;
    double left = 0;
};

class Recorder : public orvelle::BatchObserver,
                 public orvelle::ProgressDisplay,
                 public orvelle::ErrorReporter {
public:
    explicit Recorder(const QElapsedTimer& clock) : m_clock(clock) {}
    void showMessage(const QString&) override {}
    void batchProgress(double, std::optional<double> secondsLeft) override {
        if (secondsLeft)
            estimates.push_back({m_clock.elapsed() / 1000.0, *secondsLeft});
    }
    int value() const override { return 0; }
    void setValue(int) override {}
    QString caption() const override { return {}; }
    void setCaption(const QString&) override {}
    void report(const QString&, int line, const QString& description) override {
        std::fprintf(stderr, "reported at line %d: %s\n", line, qPrintable(description));
    }

    std::vector<Estimate> estimates;

private:
    const QElapsedTimer& m_clock;
};

bool makeClip(const QString& path, int seconds) {
    QProcess encoder;
    encoder.start(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"),
                   QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                   QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=640x360:rate=25:duration=%1").arg(seconds),
                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    return encoder.waitForFinished(120000) && encoder.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int jobs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    QTemporaryDir dir;
    orvelle::RunSnapshot snapshot;
    snapshot.options.SaveToFolder = false;
    snapshot.options.StampText = QStringLiteral("Bench 10:30");
    snapshot.options.FontName = QStringLiteral("DejaVu Sans");
    quint64 key = 1;
    for (int seconds : kLengths) {
        const QString path = dir.filePath(QStringLiteral("clip%1.mp4").arg(key));
        if (!makeClip(path, seconds))
            return 1;
        snapshot.files.append({key++, path});
    }

    QElapsedTimer clock;
    Recorder recorder(clock);
    orvelle::BatchRun run(recorder, recorder, recorder);
    run.setJobs(jobs);
    QObject::connect(&run, &orvelle::BatchRun::finished, &app, &QCoreApplication::quit);
    clock.start();
    run.start(snapshot);
    app.exec();
    const double end = clock.elapsed() / 1000.0;

    std::vector<double> errors;
    for (const Estimate& estimate : recorder.estimates) {
        const double really = end - estimate.at;
        if (estimate.at >= end / 4 && really > 0)
            errors.push_back(std::abs(estimate.left - really) / really);
    }
    if (errors.empty()) {
        std::printf("no estimate after the first quarter\n");
        return 1;
    }
    std::sort(errors.begin(), errors.end());
    // The last second is mostly the final check of the last file: a few tenths off there
    // are many per cent.
    std::vector<double> beforeLastSecond;
    for (const Estimate& estimate : recorder.estimates) {
        const double really = end - estimate.at;
        if (estimate.at >= end / 4 && really >= 1.0)
            beforeLastSecond.push_back(std::abs(estimate.left - really) / really);
    }
    const auto within = [](const std::vector<double>& all) {
        return all.empty() ? 100.0
                           : 100.0 *
                                 double(std::count_if(all.begin(), all.end(),
                                                      [](double e) { return e <= 0.25; })) /
                                 double(all.size());
    };
    std::printf("%d files at once, %.1f s in all, %d stamped, %d failed\n"
                "estimates after the first quarter: %d, median error %.1f %%, worst %.1f %%, "
                "within 25 %%: %.1f %% (target 100)\n"
                "the same until the last second: %d, worst %.1f %%, within 25 %%: %.1f %%\n",
                jobs, end, run.result().stamped, int(run.result().failures.size()),
                int(errors.size()), 100 * errors[errors.size() / 2], 100 * errors.back(),
                within(errors), int(beforeLastSecond.size()),
                beforeLastSecond.empty()
                    ? 0.0
                    : 100 * *std::max_element(beforeLastSecond.begin(), beforeLastSecond.end()),
                within(beforeLastSecond));
    return 0;
}
