// Prints what learning about each file costs, in milliseconds per file: the best of several
// rounds, then the median.
// Usage: inspect_bench FILE...
#include "platform/MediaInspector.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty())
        return 2;
    constexpr int kRounds = 5;
    std::vector<double> perFile;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& file : files)
            if (!orvelle::InspectMedia(file).opened())
                return 1;
        perFile.push_back(double(timer.nsecsElapsed()) / 1e6 / double(files.size()));
    }
    std::sort(perFile.begin(), perFile.end());
    std::printf("%.2f %.2f\n", perFile.front(), perFile[perFile.size() / 2]);
    return 0;
}
