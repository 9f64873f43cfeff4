/*
 * Tests the desktop side of a run. DesktopRunStatus is driven either directly or through a real
 * main window, while a DesktopBusRecorder on a private bus records the screensaver and sleep
 * inhibits, launcher updates and notifications it receives. The bus and the environment that
 * points both bus addresses at it are set up once in initTestCase. init gives each test a fresh
 * recorder and temporary folder. Because bus messages travel asynchronously, checks on calls
 * either retry with QTRY for up to five seconds or first call settle().
 */
#include "support/DesktopBusRecorder.h"
#include "support/EncoderFixtures.h"
#include "support/PrivateBus.h"
#include "support/WindowFixture.h"
#include "ui/CaptionedProgressBar.h"
#include "ui/DesktopRunStatus.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace orvelle;
using test::DesktopBusRecorder;

namespace {

// This dash separates the percentage from the window's plain title while a run is shown.
const QString kEmDash = QString(QChar(0x2014));

} // namespace

// The desktop's services are played by a recorder on a bus of the test's own, which the
// window's session and system buses are pointed at before anything opens them.
class TestDesktopRunStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void inhibitsWhileRunningAndReleasesAtTheEnd();
    void taskbarAndTitleFollowTheProgress();
    void notificationOnlyWhenTheWindowIsAway_data();
    void notificationOnlyWhenTheWindowIsAway();
    void anAnswerAfterTheEndIsReleasedAtOnce();
    void withoutTheServicesTheRunGoesOn();
    void withoutABusTheRunGoesOn();
    void aRealRunOfTheWindowTellsTheDesktop();
    void aStoppedRunReleasesWhatItHeld();
    void theTaskbarShowsTheBar();

private:
    // Waits until every message the client sent before reached the recorder: a call sent
    // after them arrives after them.
    void settle(QDBusConnection& client);
    // Writes a generated test-pattern clip with the given frame count and size into this test's
    // folder and returns its path.
    QString clip(const QString& name, int frames, const QSize& size = QSize(96, 64));
    // A connection of its own on the test's bus, as the program under test would have.
    QDBusConnection newClient() {
        // Each connection takes a new name from the shared counter, so no two connections in the
        // test program share a name.
        return m_bus->connect(QStringLiteral("client%1").arg(++m_connections));
    }

    // These are shared by every test; only the recorder and the folder are remade per test.
    std::unique_ptr<test::PrivateBus> m_bus;
    std::unique_ptr<DesktopBusRecorder> m_recorder;
    QScopedPointer<QTemporaryDir> m_dir;
    int m_connections = 0;
};

void TestDesktopRunStatus::initTestCase() {
    m_bus = std::make_unique<test::PrivateBus>();
    QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->problem()));
    // This is set before any window or client opens a bus, so the session and system connections
    // of the code under test both land on the private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus->address().toUtf8());
    // Sets the desktop name that the launcher URI in taskbarAndTitleFollowTheProgress is checked
    // against.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvelle"));
}

void TestDesktopRunStatus::init() {
    m_dir.reset(new QTemporaryDir);
    // A new recorder per test starts with empty call lists, so every count in a test starts from
    // zero.
    m_recorder = std::make_unique<DesktopBusRecorder>(
        m_bus->connect(QStringLiteral("recorder%1").arg(++m_connections)));
}

void TestDesktopRunStatus::cleanup() {
    // Dropping the recorder releases its connection; withoutTheServicesTheRunGoesOn resets it
    // early so that it runs with no services at all.
    m_recorder.reset();
}

void TestDesktopRunStatus::settle(QDBusConnection& client) {
    // The count is taken before sending, so an earlier GetActive in the same test cannot satisfy
    // the wait.
    const int before = int(m_recorder->callsTo(QStringLiteral("GetActive")).size());
    // GetActive serves as a marker. One connection's messages arrive in order, so once the
    // recorder sees this call it has seen everything the client sent before it.
    client.send(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                               QStringLiteral("/org/freedesktop/ScreenSaver"),
                                               QStringLiteral("org.freedesktop.ScreenSaver"),
                                               QStringLiteral("GetActive")));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("GetActive")).size(), before + 1,
                              5000);
}

QString TestDesktopRunStatus::clip(const QString& name, int frames, const QSize& size) {
    const QString path = m_dir->filePath(name);
    test::makeClip(path, QStringLiteral("testsrc"), frames, size);
    return path;
}

void TestDesktopRunStatus::inhibitsWhileRunningAndReleasesAtTheEnd() {
    QDBusConnection client = newClient();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvelle"));
    DesktopRunStatus status(window, client, client);

    status.runStarted();
    // Each run sends two inhibits: one to the screensaver and one to the login manager for sleep.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("Inhibit")).size(), 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->sleepInhibitorHeld(), 5000);
    // The two calls are told apart by interface, so the test does not depend on the order they
    // arrive in.
    for (const DesktopBusRecorder::Call& call : m_recorder->callsTo(QStringLiteral("Inhibit"))) {
        if (call.interface == QLatin1String("org.freedesktop.ScreenSaver")) {
            QCOMPARE(call.arguments.value(0).toString(), QStringLiteral("Orvelle"));
            QVERIFY(!call.arguments.value(1).toString().isEmpty());
        } else {
            QCOMPARE(call.interface, QStringLiteral("org.freedesktop.login1.Manager"));
            // The arguments follow the login manager's Inhibit call: what, who, why, mode. The
            // reason at index 2 is only sent, not checked.
            QCOMPARE(call.arguments.value(0).toString(), QStringLiteral("sleep:idle"));
            QCOMPARE(call.arguments.value(1).toString(), QStringLiteral("Orvelle"));
            QCOMPARE(call.arguments.value(3).toString(), QStringLiteral("block"));
        }
    }
    // Held for the whole run, not just taken and given back.
    status.progress(0.5, 1);
    // settle is needed before the negative check; without it, an UnInhibit still in flight would
    // go unnoticed.
    settle(client);
    QVERIFY(m_recorder->callsTo(QStringLiteral("UnInhibit")).isEmpty());
    QVERIFY(m_recorder->sleepInhibitorHeld());

    status.runEnded(2, 0, true);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("UnInhibit")).size(), 1, 5000);
    // The release's single argument is checked exactly: 41 here and 42 after the second run, so
    // reusing the first run's value would fail.
    QCOMPARE(m_recorder->callsTo(QStringLiteral("UnInhibit"))[0].arguments,
             QVariantList{QVariant::fromValue(uint(41))});
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->sleepInhibitorHeld(), 5000);

    // The next run takes them again.
    status.runStarted();
    // Counts add up over the whole test, so the second run brings Inhibit to 4 and UnInhibit to 2.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("Inhibit")).size(), 4, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_recorder->sleepInhibitorHeld(), 5000);
    status.runEnded(0, 0, true);
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("UnInhibit")).size(), 2, 5000);
    QCOMPARE(m_recorder->callsTo(QStringLiteral("UnInhibit"))[1].arguments,
             QVariantList{QVariant::fromValue(uint(42))});
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->sleepInhibitorHeld(), 5000);
}

void TestDesktopRunStatus::taskbarAndTitleFollowTheProgress() {
    QDBusConnection client = newClient();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvelle"));
    DesktopRunStatus status(window, client, client);

    status.runStarted();
    status.progress(0.376, 3);
    // 0.376 shows as 37, so the percentage is truncated, not rounded.
    QCOMPARE(window.windowTitle(), QStringLiteral("37 % ") + kEmDash + QStringLiteral(" Orvelle"));
    // A change below a whole percent is not sent again.
    status.progress(0.378, 3);
    status.progress(1.0, 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("100 % ") + kEmDash + QStringLiteral(" Orvelle"));
    status.runEnded(3, 0, true);
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvelle"));
    // settle makes sure every launcher update has reached the recorder before they are counted.
    settle(client);

    // The three updates are 0.376, then 1.0, then the end of the run hiding both progress and
    // count.
    QCOMPARE(m_recorder->launcherUpdates.size(), 3);
    for (const QString& uri : std::as_const(m_recorder->launcherUris))
        QCOMPARE(uri, QStringLiteral("application://orvelle.desktop"));
    const QVariantMap first = m_recorder->launcherUpdates[0];
    // The launcher gets the exact fraction, not the truncated percentage shown in the title.
    QCOMPARE(first.value(QStringLiteral("progress")).toDouble(), 0.376);
    QCOMPARE(first.value(QStringLiteral("progress-visible")).toBool(), true);
    // count carries progress's second argument, which is 3 in the first call.
    QCOMPARE(first.value(QStringLiteral("count")).toLongLong(), 3);
    QCOMPARE(first.value(QStringLiteral("count-visible")).toBool(), true);
    QCOMPARE(m_recorder->launcherUpdates[1].value(QStringLiteral("progress")).toDouble(), 1.0);
    const QVariantMap last = m_recorder->launcherUpdates[2];
    QCOMPARE(last.value(QStringLiteral("progress-visible")).toBool(), false);
    QCOMPARE(last.value(QStringLiteral("count-visible")).toBool(), false);
}

void TestDesktopRunStatus::notificationOnlyWhenTheWindowIsAway_data() {
    QTest::addColumn<bool>("windowActive");
    QTest::addColumn<int>("notifications");
    QTest::newRow("active window: it shows the end itself") << true << 0;
    QTest::newRow("window away") << false << 1;
}

void TestDesktopRunStatus::notificationOnlyWhenTheWindowIsAway() {
    QFETCH(bool, windowActive);
    QFETCH(int, notifications);
    QDBusConnection client = newClient();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvelle"));
    DesktopRunStatus status(window, client, client);
    status.runStarted();
    status.progress(0.9, 1);
    // The expected body shows the first two arguments as the stamped and failed counts; the third
    // decides whether a notification is sent at all.
    status.runEnded(3, 1, windowActive);
    settle(client);
    const QList<DesktopBusRecorder::Call> shown = m_recorder->callsTo(QStringLiteral("Notify"));
    QCOMPARE(shown.size(), notifications);
    if (notifications == 0)
        return;
    const QVariantList arguments = shown[0].arguments;
    // The arguments follow the desktop Notify call: app name, replaces id, icon, summary, body,
    // actions, hints, timeout. So index 3 is the summary and index 4 holds the counts.
    QCOMPARE(arguments.size(), 8);
    QCOMPARE(arguments[0].toString(), QStringLiteral("Orvelle"));
    QCOMPARE(arguments[4].toString(), QStringLiteral("3 stamped, 1 failed."));
    QVERIFY(!arguments[3].toString().isEmpty());
}

void TestDesktopRunStatus::anAnswerAfterTheEndIsReleasedAtOnce() {
    QDBusConnection client = newClient();
    QWidget window;
    DesktopRunStatus status(window, client, client);
    // Ended before the services could answer.
    status.runStarted();
    status.runEnded(0, 0, true);
    // Late answers must be released as they arrive, giving exactly one UnInhibit and the sleep
    // lock let go.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("UnInhibit")).size(), 1, 5000);
    QCOMPARE(m_recorder->callsTo(QStringLiteral("UnInhibit"))[0].arguments,
             QVariantList{QVariant::fromValue(uint(41))});
    // Releasing sends no new Inhibit; both still come from the single start.
    QVERIFY(m_recorder->callsTo(QStringLiteral("Inhibit")).size() == 2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->sleepInhibitorHeld(), 5000);
}

void TestDesktopRunStatus::withoutTheServicesTheRunGoesOn() {
    // With no recorder, calls to the services find nobody on the private bus.
    m_recorder.reset();
    QDBusConnection client = newClient();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvelle"));
    // Everything in the block, including destroying the status at its end, must finish within two
    // seconds, so no call may wait out a bus timeout.
    const QDeadlineTimer quick(2000);
    {
        DesktopRunStatus status(window, client, client);
        status.runStarted();
        status.progress(0.25, 2);
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("25 % ") + kEmDash + QStringLiteral(" Orvelle"));
        // The bus's "no such service" answers arrive while the run goes on.
        QTest::qWait(200);
        // The run counts as still going even though every service call failed.
        QVERIFY(status.isRunning());
        status.runEnded(1, 1, false);
        QCOMPARE(window.windowTitle(), QStringLiteral("Orvelle"));
    }
    QVERIFY(!quick.hasExpired());
}

void TestDesktopRunStatus::withoutABusTheRunGoesOn() {
    // This address names a file that does not exist in the test folder, so the connection fails.
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + m_dir->filePath(QStringLiteral("no-bus")),
        QStringLiteral("nowhere"));
    QVERIFY(!nowhere.isConnected());
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvelle"));
    const QDeadlineTimer quick(2000);
    // Both connections are unconnected, yet the title must still follow the progress without
    // blocking.
    DesktopRunStatus status(window, nowhere, nowhere);
    status.runStarted();
    status.progress(0.5, 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("50 % ") + kEmDash + QStringLiteral(" Orvelle"));
    status.runEnded(1, 0, false);
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvelle"));
    QVERIFY(!quick.hasExpired());
    // Removes the named connection from Qt's registry, where connectToBus put it even though it
    // failed.
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

void TestDesktopRunStatus::aRealRunOfTheWindowTellsTheDesktop() {
    // The fixture's window is never shown, so it is never the active window and the end of the run
    // should arrive as a notification.
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().videoList().AddEntries({clip(QStringLiteral("one.mp4"), 50, QSize(320, 240)),
                                           clip(QStringLiteral("two.mp4"), 50, QSize(320, 240))});
    f.control<QRadioButton>("Option9")->click();
    QStringList titles;
    // Every title change is recorded, so both the percentages and the final plain title can be
    // checked.
    connect(&window, &QWidget::windowTitleChanged, this,
            [&](const QString& title) { titles.append(title); });
    bool heldDuringRun = false;
    QTimer watch;
    // Polling every 5 ms while the run goes on is the only way to see the sleep lock held, because
    // it is already released once the run has ended.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (window.run().batchRun().isRunning() && m_recorder->sleepInhibitorHeld())
            heldDuringRun = true;
    });
    watch.start(5);
    f.control<QPushButton>("PushButton2")->click();
    // Handles events for up to two minutes, the fixture's default, until the window's run has
    // stopped.
    QVERIFY(f.waitForRunEnd());
    watch.stop();

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.\n2 stamped, 0 failed.")});
    QVERIFY(heldDuringRun);
    QVERIFY(titles.size() >= 2);
    const QRegularExpression during(QStringLiteral("^\\d{1,3} % ") + kEmDash +
                                    QStringLiteral(" Orvelle$"));
    // Every title but the last must be a percentage with the dash.
    for (int i = 0; i + 1 < titles.size(); ++i)
        QVERIFY2(during.match(titles[i]).hasMatch(), qPrintable(titles[i]));
    QCOMPARE(titles.last(), QStringLiteral("Orvelle"));
    // Never shown, so never the active window: the end is told by a notification.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("Notify")).size(), 1, 5000);
    QCOMPARE(m_recorder->callsTo(QStringLiteral("Notify"))[0].arguments.value(4).toString(),
             QStringLiteral("2 stamped, 0 failed."));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("UnInhibit")).size(), 1, 5000);
    QVERIFY(!m_recorder->sleepInhibitorHeld());
    QVERIFY(!m_recorder->launcherUpdates.isEmpty());
    QCOMPARE(m_recorder->launcherUpdates.last().value(QStringLiteral("progress-visible")).toBool(),
             false);
}

void TestDesktopRunStatus::aStoppedRunReleasesWhatItHeld() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // The 250-frame clip keeps the first file busy long enough for the stop to land in the middle
    // of it.
    window.queue().videoList().AddEntries({clip(QStringLiteral("long.avi"), 250, QSize(640, 360)),
                                           clip(QStringLiteral("next.avi"), 3)});
    f.control<QRadioButton>("Option9")->click();
    bool stopped = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        // Stopped once both inhibitors are held, and well before the long file is done.
        if (!stopped && window.run().batchRun().isRunning() && m_recorder->sleepInhibitorHeld() &&
            !m_recorder->callsTo(QStringLiteral("Inhibit")).isEmpty() &&
            window.windowTitle() != QLatin1String("Orvelle")) {
            stopped = true;
            // Stops from inside the timer, as a click during the run would; the stopped flag keeps
            // this to a single stop.
            window.run().stopStamping();
        }
    });
    watch.start(5);
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());
    watch.stop();

    QVERIFY(stopped);
    // A stopped run must give the title back and release the inhibit, just as a finished run does.
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvelle"));
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder->callsTo(QStringLiteral("UnInhibit")).size(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->sleepInhibitorHeld(), 5000);
}

void TestDesktopRunStatus::theTaskbarShowsTheBar() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // The file need not exist, because the run panel is driven by hand and no batch run is
    // started.
    window.queue().videoList().AddEntry(m_dir->filePath(QStringLiteral("a.mp4")));
    const quint64 key = window.queue().videoList().keyAt(0);
    RunPanel& run = window.run();
    run.filesWaiting({key});
    run.fileStarted(key);
    // As the run tells it: the bar first, then the batch's share with the time left. A length
    // learnt late makes the share smaller than the bar, which does not go back.
    run.bar()->setValue(40);
    // The batch's share of 0.25 is below the bar's 40, and both the title and the launcher follow
    // the bar: 40 % and 0.4.
    run.batchProgress(0.25, 30.0);
    QCOMPARE(window.windowTitle(), QStringLiteral("40 % ") + kEmDash + QStringLiteral(" Orvelle"));
    QDBusConnection client = newClient();
    settle(client);
    QCOMPARE(m_recorder->launcherUpdates.last().value(QStringLiteral("progress")).toDouble(), 0.4);
    // Finishes the file and shows the end message, taking the panel through its end path after the
    // checks.
    run.fileFinished(key, FileStatus::Stamped, m_dir->filePath(QStringLiteral("a_Stamped.mp4")));
    run.showDoneMessage(QStringLiteral("Done."), BatchResult());
}

QTEST_MAIN(TestDesktopRunStatus)
#include "TestDesktopRunStatus.moc"
