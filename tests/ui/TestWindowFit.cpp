// The window on a 1280x900 screen scaled by 1.5 (a screen 853 by 600 pixels in the window's
// own measure) or, run again by CTest, on a 1920x1080 screen scaled by 2 (960 by 540).
#include "settings/SettingsKeys.h"
#include "support/WindowFixture.h"
#include "ui/ElidedLabel.h"
#include "ui/HelpText.h"
#include "ui/HelpWindow.h"
#include "ui/ListStatusLine.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

namespace {

QRect availableArea() {
    // The primary screen's area, less space it reserves, in the window's own logical measure.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The placement key for this screen's scale.
QString scaled(const QString& key) {
    // The key gets this screen's device pixel ratio added by keys::atScale, so each scale has its
    // own stored placement.
    return keys::atScale(key, QGuiApplication::primaryScreen()->devicePixelRatio());
}

// Whether the middle of a control can be seen: not scrolled away nor cut off. A text box or a
// list shows its content on its viewport.
bool showsItsMiddle(QWidget* control) {
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    QWidget* surface = area ? area->viewport() : control;
    // visibleRegion is the part of the widget not hidden or clipped away by its parents, so a
    // control scrolled out of its area fails.
    return surface->visibleRegion().contains(surface->rect().center());
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theScreenIsSmallAndScaled();
    void firstStartFitsAndReachesEverything();
    void smallestWindowReachesEverything();
    void placementIsRemembered();
    void placementOffTheScreenComesBack();
    void placementFromAnotherScaleKeepsStartOnScreen();
    void helpFitsTheScreenAndScrolls();
    void anotherScalesPlacementIsKept();
    void longTextsNeverWidenTheWindow();
    void stampTextShowsSeveralLines();

private:
    // Every control can be brought into view and is not squeezed below its own minimum.
    void everyControlReachable(MainWindow& window);
};

void TestWindowFit::theScreenIsSmallAndScaled() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // main sets QT_SCALE_FACTOR before the application starts; the screen's device pixel ratio
    // must equal it.
    QCOMPARE(screen->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const QStringList size = qEnvironmentVariable("WINDOW_FIT_SCREEN", QStringLiteral("1280x900"))
                                 .split(QLatin1Char('x'));
    // Logical size times the ratio gives the device size: 853x600 at 1.5 rounds to 1280x900;
    // 960x540 at 2 gives 1920x1080.
    QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(),
             QSize(size[0].toInt(), size[1].toInt()));
}

void TestWindowFit::everyControlReachable(MainWindow& window) {
    // Controls inside this scroll area may be out of view until it scrolls to them.
    auto* choices = window.findChild<QScrollArea*>(QStringLiteral("ChoicesArea"));
    QVERIFY(choices);
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* control : widgets) {
        // Only named buttons, combo boxes, line edits and group boxes are checked; other widgets
        // are skipped.
        if (!(qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
              qobject_cast<QLineEdit*>(control) || qobject_cast<QGroupBox*>(control)) ||
            control->objectName().isEmpty())
            continue;
        ++checked;
        if (choices->isAncestorOf(control))
            choices->ensureWidgetVisible(control, 0, 0);
        // Lets the scroll and any pending layout take effect before the geometry is read.
        QCoreApplication::processEvents();
        // The control's rectangle in the window's coordinates must lie wholly inside the window.
        const QRect shown(control->mapTo(&window, QPoint(0, 0)), control->size());
        QVERIFY2(window.rect().contains(shown), qPrintable(control->objectName()));
        // A frame's middle is its controls; of the frame itself its caption shows.
        const QPoint middle =
            qobject_cast<QGroupBox*>(control)
                ? QPoint(control->width() / 2, control->fontMetrics().height() / 2)
                : control->rect().center();
        QVERIFY2(control->visibleRegion().contains(middle), qPrintable(control->objectName()));
        // A control narrower than its minimum size hint has been squeezed.
        QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                 qPrintable(control->objectName()));
    }
    // Fails if 20 or fewer controls were checked, so a filter matching almost nothing cannot pass.
    QVERIFY(checked > 20);
}

void TestWindowFit::firstStartFitsAndReachesEverything() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The frame geometry, decorations included, must fit the available area; on failure the
    // message gives it as width x height at x,y.
    QVERIFY2(availableArea().contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 at %3,%4")
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())));
    everyControlReachable(window);
}

void TestWindowFit::smallestWindowReachesEverything() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // QTRY_COMPARE waits, since the platform applies the resize asynchronously.
    window.resize(window.minimumSizeHint());
    QTRY_COMPARE(window.size(), window.minimumSizeHint());
    // Half the screen or less: room for the window beside another.
    QVERIFY(window.width() <= availableArea().width());
    // At 1.5 the available height is about 600, so the window may be at most 300 high; at 2, 270.
    QVERIFY(window.height() <= availableArea().height() / 2);
    everyControlReachable(window);

    // The keyboard brings each control into view as it gets the focus.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts on PushButton2, then 20 Tab presses move it on; each focused control must show
    // its middle.
    window.findChild<QWidget*>(QStringLiteral("PushButton2"))->setFocus();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(showsItsMiddle(focused), qPrintable(focused->objectName()));
    }
}

void TestWindowFit::placementIsRemembered() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 760 by 500 at 40,30 fits both test screens.
    const QRect placed(QPoint(40, 30), QSize(760, 500));
    window.resize(placed.size());
    window.move(placed.topLeft());
    QTRY_COMPARE(window.pos(), placed.topLeft());
    window.close();
    // Closing stores the left edge and width under this scale's keys, as text, and the maximized
    // flag under a key without scale.
    QCOMPARE(f.setting(scaled(keys::WindowLeft)), QStringLiteral("40"));
    QCOMPARE(f.setting(scaled(keys::WindowWidth)), QStringLiteral("760"));
    QCOMPARE(f.setting(keys::WindowMaximized), QStringLiteral("False"));

    // The reopened window takes the stored place and size before it is even shown.
    MainWindow& again = f.reopen();
    QCOMPARE(QRect(again.pos(), again.size()), placed);

    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.showMaximized();
    QTRY_VERIFY(again.isMaximized());
    again.close();
    // Closing maximized stores True but keeps the normal width of 760, so the next window starts
    // maximized.
    QCOMPARE(f.setting(keys::WindowMaximized), QStringLiteral("True"));
    QCOMPARE(f.setting(scaled(keys::WindowWidth)), QStringLiteral("760"));
    QVERIFY(f.reopen().windowState() & Qt::WindowMaximized);
}

void TestWindowFit::placementOffTheScreenComesBack() {
    // Placed on a larger screen, or one that is gone.
    test::WindowFixture f;
    // Left 2400, top 1800, 1900 by 1200 lie beyond both test screens; the window must be brought
    // inside the available area without any dialog being shown.
    f.settings().WriteSetting(scaled(keys::WindowLeft), QStringLiteral("2400"));
    f.settings().WriteSetting(scaled(keys::WindowTop), QStringLiteral("1800"));
    f.settings().WriteSetting(scaled(keys::WindowWidth), QStringLiteral("1900"));
    f.settings().WriteSetting(scaled(keys::WindowHeight), QStringLiteral("1200"));
    MainWindow& window = f.reopen();
    QVERIFY(availableArea().contains(QRect(window.pos(), window.size())));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestWindowFit::placementFromAnotherScaleKeepsStartOnScreen() {
    // Kept when the screen was larger at this scale: larger than the screen now.
    test::WindowFixture f;
    // 1280 by 900 logical pixels exceeds this scale's 853x600 or 960x540; the window must shrink
    // to fit and the start button stay on screen.
    f.settings().WriteSetting(scaled(keys::WindowLeft), QStringLiteral("0"));
    f.settings().WriteSetting(scaled(keys::WindowTop), QStringLiteral("0"));
    f.settings().WriteSetting(scaled(keys::WindowWidth), QStringLiteral("1280"));
    f.settings().WriteSetting(scaled(keys::WindowHeight), QStringLiteral("900"));
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY2(availableArea().contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())));
    auto* start = window.findChild<QWidget*>(QStringLiteral("PushButton2"));
    // The start button's rectangle in global coordinates must lie inside the available area.
    QVERIFY(availableArea().contains(QRect(start->mapToGlobal(QPoint(0, 0)), start->size())));
    everyControlReachable(window);
}

void TestWindowFit::anotherScalesPlacementIsKept() {
    // Last closed at 1x, larger than this scaled screen can hold.
    test::WindowFixture f;
    // Written under the keys without scale, which hold the 1x placement.
    f.settings().WriteSetting(keys::WindowLeft, QStringLiteral("10"));
    f.settings().WriteSetting(keys::WindowTop, QStringLiteral("20"));
    f.settings().WriteSetting(keys::WindowWidth, QStringLiteral("1180"));
    f.settings().WriteSetting(keys::WindowHeight, QStringLiteral("800"));
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(availableArea().contains(window.frameGeometry()));
    window.close();
    // Closed at this scale, the 1x size is as it was, for the next start at 1x.
    QCOMPARE(f.setting(keys::WindowWidth), QStringLiteral("1180"));
    QCOMPARE(f.setting(keys::WindowHeight), QStringLiteral("800"));
    // Only this scale's key gets the current width; the 1x values stay 1180 by 800.
    QCOMPARE(f.setting(scaled(keys::WindowWidth)), QString::number(window.width()));
}

void TestWindowFit::longTextsNeverWidenTheWindow() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize before = window.size();
    const QString name = QStringLiteral("a very long name of a video file taken on holiday ");
    // The name is 50 characters, so the text is 300 and the path 8 + 200 + 4 = 212 characters.
    const QString longText = name.repeated(6);
    window.queue().statusLine()->say(longText);
    window.run().batchLine()->setText(longText);
    window.queue().videoList().AddEntry(QStringLiteral("/videos/") + name.repeated(4) +
                                        QStringLiteral(".mp4"));
    // 100 ms lets pending layout requests run before the size is compared.
    QTest::qWait(100);
    QVERIFY2(window.minimumSizeHint().width() <= availableArea().width(),
             qPrintable(QString::number(window.minimumSizeHint().width())));
    QCOMPARE(window.size(), before);
    QVERIFY(availableArea().contains(window.frameGeometry()));
    // Cut short, the whole text is in the tooltip.
    window.run().batchLine()->repaint();
    QCOMPARE(window.run().batchLine()->toolTip(), longText);
    everyControlReachable(window);
}

void TestWindowFit::stampTextShowsSeveralLines() {
    test::WindowFixture f;
    // Font size 48 makes each line of the stamp text tall.
    f.settings().WriteSetting(keys::FontSize, QStringLiteral("48"));
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(window.minimumSizeHint());
    QTRY_COMPARE(window.size(), window.minimumSizeHint());
    auto* text = f.control<QPlainTextEdit>("Text5");
    // Even at the smallest window, the text box's viewport holds at least three line spacings.
    QVERIFY2(text->viewport()->height() >= 3 * text->fontMetrics().lineSpacing(),
             qPrintable(QString::number(text->viewport()->height())));
}

void TestWindowFit::helpFitsTheScreenAndScrolls() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The help text built with an empty argument, checked for its wording.
    const QString text = helpText({});
    // Says what the program does today, in the user's words.
    QVERIFY(text.startsWith(QStringLiteral("Getting started: ")));
    QVERIFY(text.contains(QStringLiteral("that file is kept and the result is named")));
    QVERIFY(!text.contains(QStringLiteral("replaced")));
    QVERIFY(!text.contains(QStringLiteral("Qt")));

    HelpWindow help(QStringLiteral("Orvelle"), text, &window);
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QVERIFY2(availableArea().contains(help.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 at %3,%4")
                            .arg(help.frameGeometry().width())
                            .arg(help.frameGeometry().height())
                            .arg(help.frameGeometry().x())
                            .arg(help.frameGeometry().y())));
    // Focus starts on the text view, so the keyboard scrolls it; a scroll bar maximum above 0
    // means the text is longer than the view.
    QCOMPARE(help.focusWidget(), help.textView());
    QVERIFY(help.textView()->verticalScrollBar()->maximum() > 0);
    auto* ok = help.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // The OK button's rectangle must lie inside the help window.
    QVERIFY(help.rect().contains(QRect(ok->mapTo(&help, QPoint(0, 0)), ok->size())));
    // The keyboard reads on: Page Down moves through the text.
    QTest::keyClick(help.textView(), Qt::Key_PageDown);
    QVERIFY(help.textView()->verticalScrollBar()->value() > 0);
}

int main(int argc, char** argv) {
    // A screen of 1280 by 900 device pixels at 1.5, before the application starts; CTest also
    // runs it as a screen of 1920 by 1080 at 2 (WINDOW_FIT_SCREEN, QT_SCALE_FACTOR).
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "1.5");
    const QStringList screenSize =
        qEnvironmentVariable("WINDOW_FIT_SCREEN", QStringLiteral("1280x900"))
            .split(QLatin1Char('x'));
    // A size not of the form WIDTHxHEIGHT ends the run with exit code 2 before any test runs.
    if (screenSize.size() != 2)
        return 2;
    // The directory and the file in it stay for the whole run, since dir lives until main returns.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    // One screen of the given device size at 0,0, 96 dpi and ratio 1.0; QT_SCALE_FACTOR then
    // scales it.
    file.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1,
                                 "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
                                 "dpr": 1.0}]})")
                   .arg(screenSize[0], screenSize[1])
                   .toUtf8());
    file.close();
    // The offscreen platform reads its screens from the file named after configfile=.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowFit test;
    // Runs each private slot of TestWindowFit as one test, with the command-line arguments.
    return QTest::qExec(&test, argc, argv);
}

#include "TestWindowFit.moc"
