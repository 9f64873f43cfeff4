// Time from a change of a choice to the new preview on screen, on a 1920x1080 video: the
// window's pause, the encoder drawing one frame, and reading and scaling its picture.
// Runs offscreen; the settings go to a temporary folder.
#include "ui/StampPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_bench VIDEO [ROUNDS]\n");
        return 2;
    }
    const QString video = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    orvelle::StampOptions options;
    options.StampKind = 17;
    options.FontSize = 48;
    options.Position = QStringLiteral("Lower-right");
    options.BackgroundType = orvelle::StampOptions::SolidBox;
    orvelle::StampPreview preview([&] { return options; }, [&] { return video; });
    preview.resize(480, 270);
    preview.show();
    QSignalSpy shown(&preview, &orvelle::StampPreview::shown);

    QList<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        options.FontColor = i % 2 ? 0xFFFFFF : 0x00FFFF;
        QElapsedTimer timer;
        timer.start();
        preview.refresh();
        if (!shown.wait(10000)) {
            std::fprintf(stderr, "no preview within 10 s\n");
            return 1;
        }
        times.append(timer.elapsed());
    }
    std::sort(times.begin(), times.end());
    std::printf("choice change to preview shown, 1920x1080, %d rounds: median %lld ms, "
                "fastest %lld ms, slowest %lld ms (target: median under 500)\n",
                rounds, static_cast<long long>(times[times.size() / 2]),
                static_cast<long long>(times.first()), static_cast<long long>(times.last()));
    return 0;
}
