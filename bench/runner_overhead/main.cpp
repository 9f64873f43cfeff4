// Runs short processes through the runner and directly through QProcess and prints the
// ratio of the two wall times. The runner should add next to nothing per process.
#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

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

    // One after the other, each started as the one before is said to have ended, as a run
    // of one encoder at a time goes.
    orvelle::ProcessRunner runner;
    int ended = 0;
    QObject::connect(&runner, &orvelle::ProcessRunner::ended, &app, [&] {
        if (++ended < count)
            runner.start(command);
        else
            QCoreApplication::quit();
    });
    QElapsedTimer ours;
    ours.start();
    runner.start(command);
    QCoreApplication::exec();
    const qint64 oursMs = ours.elapsed();

    std::printf("processes: %d\nQProcess directly: %lld ms\nProcessRunner: %lld ms\n"
                "ratio: %.3f (target at most 1.05)\n",
                count, static_cast<long long>(directMs), static_cast<long long>(oursMs),
                directMs > 0 ? double(oursMs) / double(directMs) : 0.0);
    return 0;
}
