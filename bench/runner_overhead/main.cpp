// Runs short processes through the runner and directly through QProcess and prints the
// ratio of the two wall times. The runner should add next to nothing per process.
#include "platform/ProcessRunner.h"
#include "platform/ProgressDisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

namespace {

class NullProgress : public orvelle::ProgressDisplay {
public:
    int value() const override { return m_value; }
    void setValue(int value) override { m_value = value; }
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }

private:
    int m_value = 0;
    QString m_caption;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const orvelle::ProcessCommand command{QStringLiteral("/bin/true"), {}};

    QElapsedTimer direct;
    direct.start();
    for (int i = 0; i < count; ++i) {
        QProcess process;
        process.start(command.program, command.arguments);
        process.waitForFinished(-1);
    }
    const qint64 directMs = direct.elapsed();

    orvelle::ProcessRunner runner;
    NullProgress bar;
    QElapsedTimer ours;
    ours.start();
    for (int i = 0; i < count; ++i)
        runner.ShellAndWaitProgress(command, {&bar, QStringLiteral("Processing: x"), 50, count});
    const qint64 oursMs = ours.elapsed();

    std::printf("processes: %d\nQProcess directly: %lld ms\nShellAndWaitProgress: %lld ms\n"
                "ratio: %.3f (target at most 1.05)\n",
                count, static_cast<long long>(directMs), static_cast<long long>(oursMs),
                directMs > 0 ? double(oursMs) / double(directMs) : 0.0);
    return 0;
}
