// Time from a change of a choice in the window to the new preview shown, on a 1920x1080
// video: a key typed into the stamp text, and a change of the stamp kind to a running clock
// and back; then, with a further text stamp and a picture (PICTURE) added, a key typed into
// the first stamp's text and a change of the picture's opacity. Runs offscreen; the settings
// go to a temporary folder.
#include "ShownWindow.h"
#include "ui/MainWindow.h"
#include "ui/StampPreview.h"
#include "ui/queue/QueuePanel.h"
#include "ui/stamps/StampsPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Milliseconds from `change` to the preview's next picture, median of `rounds`.
qint64 medianMs(orvelle::StampPreview& preview, int rounds,
                const std::function<void(int)>& change) {
    QSignalSpy shown(&preview, &orvelle::StampPreview::shown);
    QList<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        QTest::qWait(int(orvelle::StampPreview::kPause.count()) * 3); // the user pauses
        shown.clear();
        QElapsedTimer timer;
        timer.start();
        change(i);
        if (!shown.wait(10000))
            return -1;
        times.append(timer.elapsed());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_bench VIDEO [ROUNDS] [PICTURE]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    ShownWindow fixture;
    if (!fixture.show())
        return 1;
    orvelle::MainWindow& window = fixture.window;
    auto* preview = window.findChild<orvelle::StampPreview*>(QStringLiteral("StampPreview"));
    auto* kinds = window.findChild<QComboBox*>(QStringLiteral("Combo6"));
    auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("Text5"));
    QSignalSpy shown(preview, &orvelle::StampPreview::shown);
    window.queue().videoList().AddEntry(QString::fromLocal8Bit(argv[1]));
    if (!shown.wait(10000) || preview->picture().size() != QSize(1920, 1080)) {
        std::fprintf(stderr, "no preview of the video\n");
        return 1;
    }

    kinds->setCurrentIndex(0);
    text->setFocus();
    const qint64 typing =
        medianMs(*preview, rounds, [text](int) { QTest::keyClick(text, Qt::Key_A); });
    const qint64 kind =
        medianMs(*preview, rounds, [kinds](int i) { kinds->setCurrentIndex(i % 2 ? 0 : 17); });
    std::printf("choice change to preview shown, 1920x1080 video, median of %d rounds "
                "(target under 500 ms):\n  a key typed into the stamp text: %lld ms\n"
                "  stamp kind changed (own text / running date and time): %lld ms\n",
                rounds, static_cast<long long>(typing), static_cast<long long>(kind));
    if (argc < 4)
        return typing < 0 || kind < 0 ? 1 : 0;

    orvelle::StampsPanel& stamps = window.stamps();
    stamps.addTextStamp();
    fixture.dialogs.nextFiles = {QString::fromLocal8Bit(argv[3])};
    stamps.addPicture();
    const qint64 opacity = medianMs(
        *preview, rounds, [&stamps](int i) { stamps.opacityBox()->setValue(i % 2 ? 100 : 60); });
    // The choices beside the list edit the stamp selected in it.
    stamps.select(0);
    kinds->setCurrentIndex(0);
    text->setFocus();
    const qint64 typingWithStamps =
        medianMs(*preview, rounds, [text](int) { QTest::keyClick(text, Qt::Key_A); });
    stamps.select(1);
    text->setFocus();
    const qint64 typingFurther =
        medianMs(*preview, rounds, [text](int) { QTest::keyClick(text, Qt::Key_A); });
    const double limit = typing * 1.2;
    std::printf("with a further text stamp and a picture (target within %lld ms, the first "
                "figure + 20 %%):\n  a key typed into the first stamp's text: %lld ms\n"
                "  a key typed into the further text stamp's text: %lld ms\n"
                "  the picture's opacity changed: %lld ms\n",
                static_cast<long long>(limit), static_cast<long long>(typingWithStamps),
                static_cast<long long>(typingFurther), static_cast<long long>(opacity));
    return typing < 0 || kind < 0 || typingWithStamps < 0 || typingFurther < 0 || opacity < 0 ? 1
                                                                                              : 0;
}
