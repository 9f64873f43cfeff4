#include "settings/SettingsKeys.h"
#include "support/EncoderFixtures.h"
#include "support/WindowFixture.h"
#include "ui/CaptionedProgressBar.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace orvelle;

class TestStartStamping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void stampsTheListAndSaysDone();
    void emptyList();
    void missingOutputFolder();
    void clicksDuringARunAreRefusedButChoicesAreStored();
    void closingDuringARunStopsTheEncoder();

private:
    QString clip(const QString& name, int frames = 3, const QSize& size = QSize(96, 64));
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestStartStamping::init() {
    m_dir.reset(new QTemporaryDir);
}

QString TestStartStamping::clip(const QString& name, int frames, const QSize& size) {
    const QString path = m_dir->filePath(name);
    test::makeClip(path, QStringLiteral("testsrc"), frames, size);
    return path;
}

void TestStartStamping::stampsTheListAndSaysDone() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.videoList().AddEntries(
        {clip(QStringLiteral("one.mp4")), clip(QStringLiteral("two.avi"))});
    f.control<QComboBox>("Combo6")->setCurrentIndex(4); // the file name
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    f.control<QLineEdit>("Text1")->setText(m_dir->filePath(QStringLiteral("out")));
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(), QStringLiteral("one.mp4"));
    f.control<QPlainTextEdit>("Text5")->setPlainText(QStringLiteral("edited preview"));

    f.control<QPushButton>("PushButton2")->click();

    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out/one.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out/two.avi"))));
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Orvelle"));
    QCOMPARE(f.dialogs.shown[0].text, QStringLiteral("Done."));
    QCOMPARE(f.dialogs.shown[0].icon, Dialogs::Icon::None);
    auto* bar = f.control<CaptionedProgressBar>("ProgressBar1");
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->caption(), QStringLiteral("Progress Bar"));
    QVERIFY(!window.isBusy());
    QVERIFY(!window.batchRun().isRunning());
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(), QStringLiteral("edited preview"));
}

void TestStartStamping::emptyList() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    f.control<QPushButton>("PushButton2")->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("No files added.")});
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Orvelle"));
    QVERIFY(!window.isBusy());
}

void TestStartStamping::missingOutputFolder() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const QString source = clip(QStringLiteral("a.mp4"));
    window.videoList().AddEntry(source);
    f.control<QLineEdit>("Text1")->setText(m_dir->filePath(QStringLiteral("nowhere")));
    f.control<QPushButton>("PushButton2")->click();
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Folder does not exist. Please select another folder.")});

    // Next to the source, the folder text is not looked at.
    f.dialogs.shown.clear();
    f.control<QRadioButton>("Option9")->click();
    f.control<QPushButton>("PushButton2")->click();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.")});
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a_Stamped.mp4"))));
}

void TestStartStamping::clicksDuringARunAreRefusedButChoicesAreStored() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.videoList().AddEntries({clip(QStringLiteral("x.mp4"), 150, QSize(640, 360)),
                                   clip(QStringLiteral("y.mp4"), 150, QSize(640, 360))});
    f.control<QRadioButton>("Option9")->click();
    auto* list = window.findChild<QWidget*>(QStringLiteral("ListView1"));

    int actedDuringRun = 0;
    QTimer during;
    connect(&during, &QTimer::timeout, &window, [&] {
        if (!window.batchRun().isRunning() || actedDuringRun > 0)
            return;
        ++actedDuringRun;
        QVERIFY(window.isBusy());
        f.control<QPushButton>("PushButton2")->click();
        QTest::keyClick(list, Qt::Key_Delete);
        f.control<QPushButton>("PushButton7")->click();
        f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Center"));
    });
    during.start(5);
    f.control<QPushButton>("PushButton2")->click();
    during.stop();

    QCOMPARE(actedDuringRun, 1);
    QCOMPARE(window.videoList().count(), 2);
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(f.setting(keys::Position), QStringLiteral("Center"));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("x_Stamped.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("y_Stamped.mp4"))));
}

void TestStartStamping::closingDuringARunStopsTheEncoder() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.videoList().AddEntry(clip(QStringLiteral("long.avi"), 1500, QSize(1280, 720)));
    f.control<QRadioButton>("Option9")->click();
    const QString output = m_dir->filePath(QStringLiteral("long_Stamped.avi"));

    bool closedWhileWriting = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &window, [&] {
        if (!closedWhileWriting && QFileInfo(output).size() > 0) {
            closedWhileWriting = true;
            window.close();
        }
    });
    watch.start(10);
    f.control<QPushButton>("PushButton2")->click();
    watch.stop();

    if (!closedWhileWriting)
        QSKIP("the encode ended before the window could be closed");
    QVERIFY(!window.batchRun().isRunning());
    QVERIFY(!QFile::exists(output));
    QVERIFY(f.dialogs.texts().isEmpty());
}

QTEST_MAIN(TestStartStamping)
#include "TestStartStamping.moc"
