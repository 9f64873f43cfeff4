/*
 * A Qt Test suite that drives the main window through a fixture to check three things: the video
 * list survives a restart by way of a queue file, the counts and notices under the list follow its
 * changes, and a restored list shapes the next stamping run. Each test gets a fresh temporary
 * directory, which holds its clips and its queue file. A restart is a reopen through the fixture
 * followed by keepQueueIn, and the restored list and status line are read only after that call.
 * Dialogs are answered from the fixture's scripted fields, and what they asked or showed is read
 * back from it.
 */
#include "filelist/QueueKeeper.h"
#include "filelist/VideoList.h"
#include "support/EncoderFixtures.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

using namespace orvelle;

class TestQueueRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before every test function, so each test starts with its own empty
    // directory and a queue file that does not yet exist.
    void init();
    void restoresTheListAfterARestart();
    void nothingToRestore();
    void countsUnderTheList();
    void sameFileIsNotAddedTwice();
    // Supplies one row per answer, and Qt Test runs stampsOnlyTheRestWhenAsked once for each row.
    void stampsOnlyTheRestWhenAsked_data();
    void stampsOnlyTheRestWhenAsked();
    void cancellingTheStampAgainQuestionRunsNothing();
    void damagedQueueIsKeptAsideAndSaid();
    void abandonedWorkFilesGoAtStart();

private:
    // Writes a short real clip with makeClip, using the testsrc source at 96 by 64, and returns
    // its path inside the temporary directory.
    QString clip(const QString& name);
    // The queue file sits in a state subfolder, and tests that write it with QFile create that
    // folder themselves first.
    QString queueFile() const { return m_dir->filePath(QStringLiteral("state/queue")); }
    static QString label(test::WindowFixture& f, const char* name) {
        return f.control<QLabel>(name)->text();
    }

    // Resetting in init deletes the previous QTemporaryDir, which removes its folder along with
    // everything a test left there.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestQueueRestore::init() {
    m_dir.reset(new QTemporaryDir);
}

QString TestQueueRestore::clip(const QString& name) {
    const QString path = m_dir->filePath(name);
    test::makeClip(path, QStringLiteral("testsrc"), 3, QSize(96, 64));
    return path;
}

void TestQueueRestore::restoresTheListAfterARestart() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().keepQueueIn(queueFile());
    VideoList& list = window.queue().videoList();
    // These paths name no real files, yet all five come back after the restart.
    list.AddEntries({QStringLiteral("/v/clip_1.mp4"), QStringLiteral("/v/clip_2.mp4"),
                     QStringLiteral("/v/clip_3.mp4"), QStringLiteral("/v/clip_4.mp4"),
                     QStringLiteral("/v/clip_5.mp4")});
    // The fifth entry is never marked waiting, so after the restart it shows no status, the same
    // as the waiting fourth.
    list.markWaiting({list.keyAt(0), list.keyAt(1), list.keyAt(2), list.keyAt(3)});
    list.setStatus(list.keyAt(0), FileStatus::Stamped, QStringLiteral("/o/clip_1.mp4"));
    list.setStatus(list.keyAt(1), FileStatus::Failed, QStringLiteral("no video stream"));
    // Progress on entry 2 turns it to Stamping in the saved file, which the wait below checks for.
    list.setProgress(list.keyAt(2), 0.5, 10.0);
    // What the queue file holds half a second later is what a kill leaves.
    QTRY_VERIFY_WITH_TIMEOUT(readQueue(queueFile()) && readQueue(queueFile())->size() == 5 &&
                                 readQueue(queueFile())->at(2).status == FileStatus::Stamping,
                             5000);
    // The output folder setting is recorded here so the test can later show that writing the queue
    // left the settings untouched.
    const QString settingsBefore = f.setting(QStringLiteral("Output Folder"));
    f.control<QComboBox>("Combo6")->setCurrentIndex(4); // the file name

    MainWindow& restarted = f.reopen();
    restarted.queue().keepQueueIn(queueFile());
    VideoList& back = restarted.queue().videoList();
    QCOMPARE(back.paths(),
             (QStringList{QStringLiteral("/v/clip_1.mp4"), QStringLiteral("/v/clip_2.mp4"),
                          QStringLiteral("/v/clip_3.mp4"), QStringLiteral("/v/clip_4.mp4"),
                          QStringLiteral("/v/clip_5.mp4")}));
    QCOMPARE(back.statusTextAt(0), QStringLiteral("stamped"));
    QCOMPARE(back.statusDetailAt(0), QStringLiteral("Stamped into /o/clip_1.mp4"));
    QCOMPARE(back.statusTextAt(1), QStringLiteral("failed"));
    QCOMPARE(back.statusDetailAt(1), QStringLiteral("no video stream"));
    // An entry saved while Stamping comes back as interrupted, while entries saved as stamped or
    // failed keep their status and detail text.
    QCOMPARE(back.statusTextAt(2), QStringLiteral("interrupted"));
    QCOMPARE(back.statusTextAt(3), QString()); // was waiting: not started
    QCOMPARE(back.statusTextAt(4), QString());
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(), QStringLiteral("clip_1.mp4"));
    // The notice counts every restored entry and names only the stamped one; the failed entry is
    // not part of it.
    QCOMPARE(label(f, "StatusLine"),
             QStringLiteral("Restored 5 files from the last run; 1 stamped"));

    // The counts line uses middle-dot separators and may update after the list does, so it is
    // polled for up to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(label(f, "ListCounts"),
                              QStringLiteral("5 files \u00b7 1 stamped \u00b7 1 failed"), 2000);
    // A run's start ends the notice, so it never stays beside the run's own texts.
    back.markWaiting({back.keyAt(3)});
    QCOMPARE(label(f, "StatusLine"), QString());
    // The queue stays out of the settings file.
    QFile settings(f.settingsFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The raw settings bytes are searched for "/v/" to show that no path from the list was written
    // into them.
    QVERIFY(!settings.readAll().contains("/v/"));
    QCOMPARE(f.setting(QStringLiteral("Output Folder")), settingsBefore);

    // The interrupted mark is kept in turn, and a cleared list comes back empty.
    QTRY_VERIFY_WITH_TIMEOUT(readQueue(queueFile())->at(2).status == FileStatus::Interrupted, 5000);
    // PushButton7 empties the list, and the third window then restores nothing and shows no
    // notice.
    f.control<QPushButton>("PushButton7")->click();
    MainWindow& third = f.reopen();
    third.queue().keepQueueIn(queueFile());
    QCOMPARE(third.queue().videoList().count(), 0);
    QCOMPARE(label(f, "StatusLine"), QString());
}

void TestQueueRestore::nothingToRestore() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    QDir().mkpath(QFileInfo(queueFile()).absolutePath());
    // The file holds text other than what damagedQueueIsKeptAsideAndSaid writes, and only an empty
    // list with no notice is expected here.
    QFile broken(queueFile());
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a queue");
    broken.close();
    window.queue().keepQueueIn(queueFile());
    QCOMPARE(window.queue().videoList().count(), 0);
    QCOMPARE(label(f, "StatusLine"), QString());
    // An empty list still shows a counts line, with zeros and the plural "files".
    QCOMPARE(label(f, "ListCounts"), QStringLiteral("0 files \u00b7 0 stamped \u00b7 0 failed"));
}

void TestQueueRestore::countsUnderTheList() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    VideoList& list = window.queue().videoList();
    list.AddEntry(QStringLiteral("/v/a.mp4"));
    // With one entry the line uses the singular "file".
    QTRY_COMPARE_WITH_TIMEOUT(label(f, "ListCounts"),
                              QStringLiteral("1 file \u00b7 0 stamped \u00b7 0 failed"), 2000);
    list.AddEntries({QStringLiteral("/v/b.mp4"), QStringLiteral("/v/c.mp4")});
    list.markWaiting({list.keyAt(0), list.keyAt(1), list.keyAt(2)});
    // A Renamed entry counts as stamped, so Renamed plus Stamped gives the "2 stamped" below.
    list.setStatus(list.keyAt(0), FileStatus::Renamed, QStringLiteral("/o/a (2).mp4"));
    list.setStatus(list.keyAt(1), FileStatus::Stamped, QStringLiteral("/o/b.mp4"));
    list.setStatus(list.keyAt(2), FileStatus::Failed, QStringLiteral("broken"));
    QTRY_COMPARE_WITH_TIMEOUT(label(f, "ListCounts"),
                              QStringLiteral("3 files \u00b7 2 stamped \u00b7 1 failed"), 2000);
    // Removing the Stamped entry at index 1 leaves the Renamed and the Failed ones: 2 files, 1
    // stamped, 1 failed.
    list.removeAt(1);
    QTRY_COMPARE_WITH_TIMEOUT(label(f, "ListCounts"),
                              QStringLiteral("2 files \u00b7 1 stamped \u00b7 1 failed"), 2000);
}

void TestQueueRestore::sameFileIsNotAddedTwice() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const QString a = clip(QStringLiteral("a.mp4"));
    const QString b = clip(QStringLiteral("b.mp4"));
    // The link points at a, so adding it must be caught as a second copy of a file already in the
    // list.
    QVERIFY(QFile::link(a, m_dir->filePath(QStringLiteral("link.mp4"))));
    // The file dialog opened by PushButton1 returns both clips.
    f.dialogs.nextFiles = QStringList{a, b};
    f.control<QPushButton>("PushButton1")->click();
    QCOMPARE(window.queue().videoList().count(), 2);
    QCOMPARE(label(f, "StatusLine"), QString());
    // Both a and the link to it are refused, so the list stays at 2 and the notice reports 2.
    window.queue().openWith({a, m_dir->filePath(QStringLiteral("link.mp4"))});
    QTRY_COMPARE_WITH_TIMEOUT(label(f, "StatusLine"),
                              QStringLiteral("2 files already in the list were not added again."),
                              5000);
    QCOMPARE(window.queue().videoList().count(), 2);
    // A folder of the same files: each is passed over, counted with the rest of the filling.
    window.queue().openWith({m_dir->path()});
    // The expected count rises from 2 to 5 while the list still holds 2, so refusals keep adding
    // up for as long as the list does not change.
    QTRY_COMPARE_WITH_TIMEOUT(label(f, "StatusLine"),
                              QStringLiteral("5 files already in the list were not added again."),
                              5000);
    QCOMPARE(window.queue().videoList().count(), 2);
    // The notice ends with the next change of the list: it never speaks of a list gone.
    window.queue().videoList().removeAt(0);
    QCOMPARE(label(f, "StatusLine"), QString());
}

void TestQueueRestore::stampsOnlyTheRestWhenAsked_data() {
    QTest::addColumn<bool>("again");
    QTest::newRow("only the rest") << false;
    QTest::newRow("all again") << true;
}

void TestQueueRestore::stampsOnlyTheRestWhenAsked() {
    // When again is true the scripted answer is the first button, "Stamp &All Again".
    QFETCH(bool, again);
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString done = clip(QStringLiteral("done.mp4"));
    const QString rest = clip(QStringLiteral("rest.mp4"));
    QueuedEntry stamped;
    stamped.path = done;
    stamped.status = FileStatus::Stamped;
    // done.mp4 does not exist in out beforehand, so finding it after the run shows that the
    // stamped entry was stamped again.
    stamped.output = out + QStringLiteral("/done.mp4");
    QueuedEntry interrupted;
    interrupted.path = rest;
    // An entry saved as Stamping restores as interrupted and counts among the files still to
    // stamp.
    interrupted.status = FileStatus::Stamping;
    QVERIFY(writeQueue(queueFile(), {stamped, interrupted}));

    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().keepQueueIn(queueFile());
    // Text1 is the output folder, so the run writes its files into out.
    f.control<QLineEdit>("Text1")->setText(out);
    QCOMPARE(window.queue().videoList().statusTextAt(1), QStringLiteral("interrupted"));
    f.dialogs.nextFirst = again;
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(f.waitForRunEnd());

    QCOMPARE(f.dialogs.questions,
             QStringList{QStringLiteral("1 of the 2 files in the list are stamped already. "
                                        "Stamp them again, or only the rest?")});
    QCOMPARE(f.dialogs.answersOffered,
             (QStringList{QStringLiteral("Stamp &All Again"), QStringLiteral("Only the &Rest")}));
    QVERIFY(QFile::exists(out + QStringLiteral("/rest.mp4")));
    QCOMPARE(QFile::exists(out + QStringLiteral("/done.mp4")), again);
    QCOMPARE(window.queue().videoList().statusTextAt(0), QStringLiteral("stamped"));
    QCOMPARE(window.queue().videoList().statusTextAt(1), QStringLiteral("stamped"));
    // The closing message counts only the files of this run: 1 when only the rest is stamped, 2
    // when all are stamped again.
    QCOMPARE(f.dialogs.shown.last().text, again ? QStringLiteral("Done.\n2 stamped, 0 failed.")
                                                : QStringLiteral("Done.\n1 stamped, 0 failed."));

    // With everything stamped, "only the rest" has nothing to do and says so.
    f.dialogs.nextFirst = false;
    // shown is cleared so that the comparison below sees only the messages from this click.
    f.dialogs.shown.clear();
    f.control<QPushButton>("PushButton2")->click();
    // The run never starts because nothing is left to stamp.
    QVERIFY(!window.run().batchRun().isRunning());
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("Every file of the list is stamped already.")});
}

void TestQueueRestore::cancellingTheStampAgainQuestionRunsNothing() {
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    QueuedEntry stamped;
    stamped.path = clip(QStringLiteral("done.mp4"));
    stamped.status = FileStatus::Stamped;
    QueuedEntry rest;
    rest.path = clip(QStringLiteral("rest.mp4"));
    QVERIFY(writeQueue(queueFile(), {stamped, rest}));

    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().keepQueueIn(queueFile());
    f.control<QLineEdit>("Text1")->setText(out);
    // The status of the unstamped entry is taken before the click so the test can show that
    // cancelling left it unchanged.
    const QString before = window.queue().videoList().statusTextAt(1);
    // Cancelling the stamp-again question ends the click: no run, no message, no output file, and
    // one question asked.
    f.dialogs.nextCancel = true;
    f.control<QPushButton>("PushButton2")->click();
    QVERIFY(!window.run().batchRun().isRunning());
    QCOMPARE(f.dialogs.questions.size(), 1);
    QVERIFY(f.dialogs.texts().isEmpty());
    QVERIFY(!QFile::exists(out + QStringLiteral("/rest.mp4")));
    QCOMPARE(window.queue().videoList().statusTextAt(1), before);
}

void TestQueueRestore::damagedQueueIsKeptAsideAndSaid() {
    const QDir state = QFileInfo(queueFile()).dir();
    // The state folder is created because QFile does not create missing folders when it opens a
    // file for writing.
    QVERIFY(state.mkpath(QStringLiteral(".")));
    QFile damaged(queueFile());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("ORVQ but then no queue at all");
    damaged.close();

    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().keepQueueIn(queueFile());
    // The dialog may appear only after events are processed, so the test polls until exactly one
    // is shown.
    QTRY_COMPARE(f.dialogs.shown.size(), 1);
    // Exactly one copy named queue.damaged- followed by a suffix must exist, and the message gives
    // its full path.
    const QStringList aside = state.entryList({QStringLiteral("queue.damaged-*")});
    QCOMPARE(aside.size(), 1);
    const QString kept = state.filePath(aside.first());
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("The list kept from the last run could not be read, so "
                                        "the list starts empty. Its file is kept as %1.")
                             .arg(kept)});
    QFile keptFile(kept);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    // The kept copy must hold the damaged bytes unchanged.
    QCOMPARE(keptFile.readAll(), QByteArray("ORVQ but then no queue at all"));

    // The next change writes a queue of its own and leaves the damaged one be.
    window.queue().videoList().AddEntry(clip(QStringLiteral("new.mp4")));
    QTRY_VERIFY(QFile::exists(queueFile()));
    QVERIFY(QFile::exists(kept));
}

void TestQueueRestore::abandonedWorkFilesGoAtStart() {
    // A process number no process has now, as a killed run's was.
    qint64 gone = 4000000;
    // kill with signal 0 sends nothing and only checks the pid; success or any error other than
    // ESRCH means a process may hold it, so the next number is tried. errno is read only after
    // kill has failed.
    while (::kill(pid_t(gone), 0) == 0 || errno != ESRCH)
        ++gone;
    // The host part of the work file name is cut to its first 32 characters.
    const QString host = QSysInfo::machineHostName().left(32);
    const auto workFile = [&](const QString& finalName, qint64 pid) {
        // The name is a dot, the final name, ".orvelle-", the host, the pid and "-1.tmp.mp4"; the
        // chained arg calls fill %1 and %2, then %3 with the pid.
        const QString path = m_dir->filePath(
            QStringLiteral(".%1.orvelle-%2-%3-1.tmp.mp4").arg(finalName, host).arg(pid));
        QFile file(path);
        // An empty path comes back if the file could not be created, and the QVERIFY below catches
        // it.
        return file.open(QIODevice::WriteOnly) ? path : QString();
    };
    const QString abandoned = workFile(QStringLiteral("a_Stamped.mp4"), gone);
    // This file carries this process's own live pid, so it must survive the cleanup.
    const QString live =
        workFile(QStringLiteral("b_Stamped.mp4"), QCoreApplication::applicationPid());
    // A hidden file that lacks the work-file name pattern must also be left alone.
    const QString ownHidden = m_dir->filePath(QStringLiteral(".notes.orvelle"));
    QFile(ownHidden).open(QIODevice::WriteOnly);
    QVERIFY(!abandoned.isEmpty() && !live.isEmpty() && QFile::exists(ownHidden));
    QueuedEntry entry;
    entry.path = clip(QStringLiteral("a.mp4"));
    entry.status = FileStatus::Stamping;
    QVERIFY(writeQueue(queueFile(), {entry}));

    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.queue().keepQueueIn(queueFile());
    // Only the file of the pid that no process holds is removed, within five seconds of the queue
    // being kept.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(abandoned), 5000);
    QVERIFY(QFile::exists(live));
    QVERIFY(QFile::exists(ownHidden));
}

// QTEST_MAIN supplies main for the test run, and the moc include is needed because a Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestQueueRestore)
#include "TestQueueRestore.moc"
