/*
 * Checks the queue's file format and QueueKeeper, which writes a VideoList's queue to disk.
 * writeQueue and readQueue must return exactly what was written, readQueue must refuse anything
 * that is not a complete queue in a format it knows, and queueAfterRestart decides which statuses
 * survive a restart. The keeper tests follow when the file is rewritten: changes are gathered over
 * a delay and written together, progress alone writes nothing, and pending changes are written
 * when the keeper ends. A write is detected through the identity of the file under the queue's
 * name.
 */
#include "filelist/QueueKeeper.h"
#include "filelist/QueueStore.h"
#include "filelist/VideoList.h"
#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

using Queue = QList<QueuedEntry>;

class TestQueueStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void roundTrip_data();
    void roundTrip();
    void notAQueue_data();
    void notAQueue();
    void afterRestart_data();
    void afterRestart();
    void writesWholeFilesOnly();
    void keeperWritesChangesTogether();
    void progressAloneWritesNothing();
    void keeperWritesWhatIsPendingWhenItEnds();

private:
    // Lies in a subfolder that a new temporary folder lacks, so a successful write must create it.
    QString queueFile() const { return m_dir->filePath(QStringLiteral("state/queue")); }
    // Which file the queue's name stands for: a new one after every whole write.
    std::optional<FileIdentity> written() const { return FileIdentityOf(queueFile()); }

    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {

// The defaults give an entry not yet run, with no reason, output or encoder messages.
QueuedEntry entry(const QString& path, std::optional<FileStatus> status = std::nullopt,
                  const QString& reason = {}, const QString& output = {},
                  const QByteArray& messages = {}) {
    return {path, status, reason, output, messages};
}

} // namespace

void TestQueueStore::init() {
    m_dir.reset(new QTemporaryDir);
}

void TestQueueStore::roundTrip_data() {
    QTest::addColumn<Queue>("queue");
    QTest::newRow("empty") << Queue{};
    QTest::newRow("not yet run") << Queue{entry(QStringLiteral("/v/a.mp4"))};
    // One entry per status, with each path named after the status's number so that no two paths
    // are the same.
    Queue everyStatus;
    for (FileStatus status :
         {FileStatus::Waiting, FileStatus::Stamping, FileStatus::Stamped, FileStatus::Failed,
          FileStatus::Renamed, FileStatus::Skipped, FileStatus::Stopped, FileStatus::Interrupted})
        everyStatus.append(entry(QStringLiteral("/v/%1.mp4").arg(int(status)), status));
    QTest::newRow("every status") << everyStatus;
    // Messages are raw bytes: the explicit length of 28 keeps the trailing NUL and 0xff bytes.
    QTest::newRow("what a run said") << Queue{
        entry(QStringLiteral("/v/a.mp4"), FileStatus::Stamped, {}, QStringLiteral("/o/a.mp4")),
        entry(QStringLiteral("/v/b.mp4"), FileStatus::Failed, QStringLiteral("no video stream"), {},
              QByteArray("b.mp4: Invalid data found\n\0\xff", 28))};
    // Non-ASCII letters, a no-break space, a newline inside a path and an empty path must all come
    // back unchanged.
    QTest::newRow("names of every kind")
        << Queue{entry(QStringLiteral("/v/Ürlaub 日本 \u00a0.mkv")),
                 entry(QStringLiteral("/v/line\nbreak.mp4")), entry(QString())};
    Queue many;
    // Every third entry, starting at i = 0, has no status; the rest are Stamped.
    for (int i = 0; i < 5000; ++i)
        many.append(entry(QStringLiteral("/v/clip_%1.mp4").arg(i),
                          i % 3 ? std::optional(FileStatus::Stamped) : std::nullopt));
    QTest::newRow("5000 files") << many;
}

void TestQueueStore::roundTrip() {
    QFETCH(Queue, queue);
    QVERIFY(writeQueue(queueFile(), queue));
    const std::optional<Queue> read = readQueue(queueFile());
    QVERIFY(read);
    // The size is compared first, so a short read shows up as a count mismatch.
    QCOMPARE(read->size(), queue.size());
    QVERIFY(*read == queue);
}

void TestQueueStore::notAQueue_data() {
    QTest::addColumn<QByteArray>("content");
    // An INI-style text file and an empty file are both refused.
    QTest::newRow("text") << QByteArray("[Orvelle]\nOption8=True\n");
    QTest::newRow("empty") << QByteArray();
    QByteArray whole;
    {
        // A folder of its own: the table is made before init() makes the test's.
        const QTemporaryDir dir;
        const QString written = dir.filePath(QStringLiteral("queue"));
        QVERIFY(writeQueue(written,
                           {entry(QStringLiteral("/v/a.mp4")), entry(QStringLiteral("/v/b.mp4"))}));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        whole = file.readAll();
    }
    // Dropping the last three bytes cuts the final entry short; four extra zero bytes make the
    // file longer than its entry count says.
    QTest::newRow("cut short") << whole.first(whole.size() - 3);
    QTest::newRow("more than it counts") << whole + QByteArray(4, '\0');
    // Offset 36 is the first entry's status byte; 42 matches none of the statuses, so the whole
    // file must be refused.
    QByteArray badStatus = whole;
    // The first entry's status follows its path: 4-byte length, 16 bytes of "/v/a.mp4".
    badStatus[16 + 4 + 16] = 42;
    QTest::newRow("unknown status") << badStatus;
    QByteArray newer = whole;
    // The signature is right; the format number after it (big-endian, bytes 4 to 7) is that of
    // a later version, whose entries this one cannot know how to read.
    newer[7] = 2;
    QTest::newRow("a later version's format") << newer;
}

void TestQueueStore::notAQueue() {
    QFETCH(QByteArray, content);
    // The state folder is missing in a new temporary folder, so it is made before the file is
    // written by hand.
    QDir().mkpath(QFileInfo(queueFile()).absolutePath());
    QFile file(queueFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QVERIFY(!readQueue(queueFile()));
    // A file that does not exist is refused the same way.
    QVERIFY(!readQueue(m_dir->filePath(QStringLiteral("none"))));
}

void TestQueueStore::afterRestart_data() {
    QTest::addColumn<std::optional<FileStatus>>("saved");
    QTest::addColumn<std::optional<FileStatus>>("restored");
    const std::optional<FileStatus> none;
    QTest::newRow("not yet run") << none << none;
    // Waiting comes back as no status, an entry being stamped comes back Interrupted, and the
    // finished and stopped statuses are kept as saved.
    QTest::newRow("waiting: not started") << std::optional(FileStatus::Waiting) << none;
    QTest::newRow("being stamped")
        << std::optional(FileStatus::Stamping) << std::optional(FileStatus::Interrupted);
    for (FileStatus kept : {FileStatus::Stamped, FileStatus::Renamed, FileStatus::Failed,
                            FileStatus::Skipped, FileStatus::Stopped, FileStatus::Interrupted})
        QTest::addRow("%d kept", int(kept)) << std::optional(kept) << std::optional(kept);
}

void TestQueueStore::afterRestart() {
    QFETCH(std::optional<FileStatus>, saved);
    QFETCH(std::optional<FileStatus>, restored);
    const Queue after = queueAfterRestart(
        {entry(QStringLiteral("/v/a.mp4"), saved, QStringLiteral("why"), QStringLiteral("/o"))});
    QCOMPARE(after.size(), 1);
    QVERIFY(after[0].status == restored);
    // Reason and output are kept whatever happens to the status.
    QCOMPARE(after[0].reason, QStringLiteral("why"));
    QCOMPARE(after[0].output, QStringLiteral("/o"));
}

void TestQueueStore::writesWholeFilesOnly() {
    QVERIFY(writeQueue(queueFile(), {entry(QStringLiteral("/v/a.mp4"))}));
    QVERIFY(writeQueue(queueFile(), {entry(QStringLiteral("/v/b.mp4"))}));
    // Nothing beside the queue: no file half written, none left from writing.
    QCOMPARE(QDir(QFileInfo(queueFile()).absolutePath())
                 .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("queue")});
    // The listing includes hidden files, so a dot-named leftover from writing would show up.
    // Reading back b.mp4 shows that the second write replaced the first.
    QCOMPARE(readQueue(queueFile())->first().path, QStringLiteral("/v/b.mp4"));
    // A folder it cannot make: false, and nothing written.
    QFile blocker(m_dir->filePath(QStringLiteral("file")));
    // Opening creates a plain file named "file", so file/queue would need a folder where a file
    // already stands.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QVERIFY(!writeQueue(m_dir->filePath(QStringLiteral("file/queue")), {}));
}

void TestQueueStore::keeperWritesChangesTogether() {
    VideoList list;
    // A 50 ms delay gathers changes before a single write.
    QueueKeeper keeper(list, queueFile(), std::chrono::milliseconds(50));
    list.AddEntry(QStringLiteral("/v/a.mp4"));
    list.AddEntry(QStringLiteral("/v/b.mp4"));
    // Nothing is written immediately after adding.
    QVERIFY(!written());
    QTRY_VERIFY_WITH_TIMEOUT(written(), 2000);
    QCOMPARE(readQueue(queueFile())->size(), 2);

    const std::optional<FileIdentity> first = written();
    // Three kinds of edit within one delay: statuses, an output path and the row order.
    list.markWaiting({list.keyAt(0), list.keyAt(1)});
    list.setStatus(list.keyAt(0), FileStatus::Stamped, QStringLiteral("/o/a.mp4"));
    list.exchangeRows(0, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!(written() == first), 2000);
    const Queue saved = *readQueue(queueFile());
    // After the exchange, b comes first with status Waiting, and a follows with its output.
    QCOMPARE(saved[0].path, QStringLiteral("/v/b.mp4"));
    QVERIFY(saved[0].status == FileStatus::Waiting);
    QCOMPARE(saved[1].output, QStringLiteral("/o/a.mp4"));
    // One write for the lot.
    const std::optional<FileIdentity> second = written();
    // 200 ms, four delays long, with no further write shows that the three edits made only one.
    QTest::qWait(200);
    QVERIFY(written() == second);
}

void TestQueueStore::progressAloneWritesNothing() {
    VideoList list;
    // Setting Stamping is a change that gets written.
    QueueKeeper keeper(list, queueFile(), std::chrono::milliseconds(20));
    list.AddEntry(QStringLiteral("/v/a.mp4"));
    list.setStatus(list.keyAt(0), FileStatus::Stamping);
    QTRY_VERIFY_WITH_TIMEOUT(written(), 2000);
    const std::optional<FileIdentity> before = written();
    // Ten progress updates about 10 ms apart span several 20 ms delays, and none of them may cause
    // a write.
    for (int i = 1; i <= 10; ++i) {
        list.setProgress(list.keyAt(0), i / 10.0, 60.0 - i);
        QTest::qWait(10);
    }
    QTest::qWait(100);
    QVERIFY(written() == before);
    // A status change is written again.
    list.setStatus(list.keyAt(0), FileStatus::Failed, QStringLiteral("broken"));
    QTRY_VERIFY_WITH_TIMEOUT(!(written() == before), 2000);
}

void TestQueueStore::keeperWritesWhatIsPendingWhenItEnds() {
    VideoList list;
    {
        // With a one-hour delay, only the end of the keeper can write the file.
        QueueKeeper keeper(list, queueFile(), std::chrono::hours(1));
        list.AddEntries({QStringLiteral("/v/a.mp4"), QStringLiteral("/v/b.mp4")});
        // The removal comes before the end, so the file must hold the list as it was last, not as
        // it was when it first changed.
        list.removeAt(0);
    }
    const std::optional<Queue> saved = readQueue(queueFile());
    QVERIFY(saved);
    QCOMPARE(saved->size(), 1);
    QCOMPARE(saved->first().path, QStringLiteral("/v/b.mp4"));

    VideoList restored;
    // Uses the default delay; restore() reads the file into the new list and reports success.
    QueueKeeper keeper(restored, queueFile());
    QVERIFY(keeper.restore());
    QCOMPARE(restored.paths(), QStringList{QStringLiteral("/v/b.mp4")});
}

QTEST_GUILESS_MAIN(TestQueueStore)
#include "TestQueueStore.moc"
