// Shows the real window on the display it is given, with the sample videos queued, the
// running date and time chosen and previewed on the first of them, and saves what the
// display shows of the window as a PNG picture. Usage: window_picture PROGRAM-FOLDER PICTURE.png
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "ui/MainWindow.h"
#include "ui/StampPreview.h"
#include "ui/queue/QueuePanel.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace orvelle;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_picture PROGRAM-FOLDER PICTURE.png\n");
        return 2;
    }
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("Kestrana.ini")));
    settings.WriteSetting(keys::ShowMilliseconds, QStringLiteral("1"));
    settings.WriteSetting(keys::BackgroundType, QStringLiteral("2"));
    settings.WriteSetting(keys::Color, QStringLiteral("41215")); // orange
    settings.WriteSetting(keys::Backcolor, QStringLiteral("0"));
    settings.WriteSetting(keys::FontName, QStringLiteral("DejaVu Sans"));
    settings.WriteSetting(keys::FontSize, QStringLiteral("18"));
    settings.WriteSetting(keys::Position, QStringLiteral("Lower-right"));
    test::ScriptedDialogs dialogs; // "No" when asked to open the samples' folder
    MainWindow window(settings, dialogs, QString::fromLocal8Bit(argv[1]));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto* preview = window.findChild<StampPreview*>(QStringLiteral("StampPreview"));
    window.queue().loadSamplesClicked();
    if (window.queue().videoList().count() == 0) {
        std::fprintf(stderr, "no sample videos were queued\n");
        return 1;
    }
    const QString first = window.queue().videoList().pathAt(0);
    QSignalSpy shown(preview, &StampPreview::shown);
    // Chosen once the videos are queued, so the stamp text box shows the first frame's text.
    window.findChild<QComboBox*>(QStringLiteral("Combo6"))->setCurrentIndex(17);
    while (shown.wait(20000))
        if (preview->picture().size() != QSize(1920, 1080)) // not the neutral frame
            break;
    if (preview->picture().isNull() || preview->picture().size() == QSize(1920, 1080)) {
        std::fprintf(stderr, "no preview of %s\n", qPrintable(first));
        return 1;
    }
    QTest::qWait(500); // the picture reaches the screen
    const QRect area = window.frameGeometry();
    const QPixmap shot =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return shot.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
