/*
 * Tests VideoList as a Qt item model, and its rule for when two paths are the same file. Each edit
 * row runs on a list of five numbered paths while QAbstractItemModelTester watches the model's
 * signals, and afterwards the entry count and row count must both equal the expected number.
 * Further tests check that updates aimed at a removed entry's key change nothing, and that adding
 * skips a path already listed when it names the same file, emitting duplicatesSkipped.
 */
#include "filelist/VideoList.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

using namespace orvelle;

// Lets an edit be stored in a data row column.
Q_DECLARE_METATYPE(std::function<void(VideoList&)>)

namespace {

using Edit = std::function<void(VideoList&)>;

// Paths run /videos/clip0.mp4 upward, so numbered(8) repeats the five already listed.
QStringList numbered(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/videos/clip%1.mp4").arg(i));
    return paths;
}

} // namespace

// The queue as a model: every kind of edit keeps the model's promises to its views, and the
// rule of what counts as the same file.
class TestVideoList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyEditKeepsTheModelConsistent_data();
    void everyEditKeepsTheModelConsistent();
    void newsOfAnEntryNoLongerListedIsPassedOver();
    void addSkipsTheSameFile_data();
    void addSkipsTheSameFile();
};

void TestVideoList::everyEditKeepsTheModelConsistent_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("countAfter");
    QTest::newRow("add") << Edit([](VideoList& list) { list.AddEntry(QStringLiteral("/b.mp4")); })
                         << 6;
    // numbered(8) overlaps the first five: three are added and five skipped, leaving 8.
    QTest::newRow("add many, some twice")
        << Edit([](VideoList& list) { list.AddEntries(numbered(8)); }) << 8;
    QTest::newRow("remove one") << Edit([](VideoList& list) { list.removeAt(2); }) << 4;
    // Rows arrive unsorted and row 9 does not exist; rows 0, 1 and 4 are removed, leaving 2.
    QTest::newRow("remove scattered rows") << Edit([](VideoList& list) {
        list.removeRowsAt({4, 0, 1, 9});
    }) << 2;
    QTest::newRow("take and put back, as undo does") << Edit([](VideoList& list) {
        // The taken rows are put back, so the count ends where it began.
        list.putBack(list.takeRows({3, 1, 0}));
    }) << 5;
    // Default parents stand for the top level of this flat list.
    QTest::newRow("move down") << Edit([](VideoList& list) { list.moveRow({}, 0, {}, 3); }) << 5;
    QTest::newRow("move up") << Edit([](VideoList& list) { list.moveRow({}, 4, {}, 1); }) << 5;
    QTest::newRow("exchange") << Edit([](VideoList& list) { list.exchangeRows(4, 0); }) << 5;
    QTest::newRow("arrange, as undoing a move does") << Edit([](VideoList& list) {
        // The key order saved before the exchange is put back by arrange().
        const QList<quint64> order = list.keyOrder();
        list.exchangeRows(1, 3);
        list.arrange(order);
    }) << 5;
    // Every per-entry update of a run, ended by clearStatuses(); the entries themselves stay.
    QTest::newRow("a run's states") << Edit([](VideoList& list) {
        const QList<quint64> keys = list.keyOrder();
        list.markWaiting(keys);
        list.setStatus(keys[0], FileStatus::Stamping);
        list.setProgress(keys[0], 0.5, 3.0);
        list.setEncoderMessages(keys[0], "frame=  10");
        list.setNotes(keys[0], {QStringLiteral("subtitles left out")});
        list.setStatus(keys[0], FileStatus::Stamped, QStringLiteral("/out/clip0_Stamped.mp4"));
        list.setStatus(keys[1], FileStatus::Failed, QStringLiteral("no video stream"));
        list.clearStatuses();
    }) << 5;
    QTest::newRow("restore") << Edit([](VideoList& list) {
        // restore() replaces the five entries with the one given.
        list.restore({{QStringLiteral("/kept.mp4"), FileStatus::Stamped, {}, {}, {}}});
    }) << 1;
    QTest::newRow("clear") << Edit([](VideoList& list) { list.clear(); }) << 0;
}

void TestVideoList::everyEditKeepsTheModelConsistent() {
    QFETCH(Edit, edit);
    QFETCH(int, countAfter);
    VideoList list;
    list.setHeaderText(QStringLiteral(" Video File(s)"));
    list.setStatusHeaderText(QStringLiteral("Status"));
    list.AddEntries(numbered(5));
    // The tester starts after the five are added, so only the changes made by the edit are
    // checked.
    const QAbstractItemModelTester tester(&list,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    edit(list);
    QCOMPARE(list.count(), countAfter);
    // count() and rowCount() must agree.
    QCOMPARE(list.rowCount(), countAfter);
}

void TestVideoList::newsOfAnEntryNoLongerListedIsPassedOver() {
    VideoList list;
    list.AddEntries(numbered(2));
    // Keys belong to an entry, not to a row: after the removal this key names nothing.
    const quint64 gone = list.keyAt(0);
    list.removeAt(0);
    QSignalSpy changed(&list, &VideoList::dataChanged);
    list.setStatus(gone, FileStatus::Stamped, QStringLiteral("/out.mp4"));
    list.setProgress(gone, 0.5, std::nullopt);
    list.setEncoderMessages(gone, "x");
    list.setNotes(gone, {QStringLiteral("note")});
    // No dataChanged is emitted, and the entry now at row 0 has no status.
    QVERIFY(changed.isEmpty());
    QCOMPARE(list.fileStatusAt(0), std::nullopt);
}

void TestVideoList::addSkipsTheSameFile_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    // A repeated path, a symbolic link, a hard link and a path through ../ all count as the same
    // file. A copy with equal bytes and a same-named file in another folder do not. For missing
    // files, only identical text counts as the same.
    QTest::newRow("same path") << "a.mp4"
                               << "a.mp4" << true;
    QTest::newRow("through a link") << "a.mp4"
                                    << "link.mp4" << true;
    QTest::newRow("a second name") << "a.mp4"
                                   << "hard.mp4" << true;
    QTest::newRow("another spelling of the folder") << "a.mp4"
                                                    << "sub/../a.mp4" << true;
    QTest::newRow("a copy") << "a.mp4"
                            << "copy.mp4" << false;
    QTest::newRow("same name, other folder") << "a.mp4"
                                             << "sub/a.mp4" << false;
    QTest::newRow("no such file, same text") << "gone.mp4"
                                             << "gone.mp4" << true;
    QTest::newRow("no such file, other text") << "gone.mp4"
                                              << "sub/../gone.mp4" << false;
}

void TestVideoList::addSkipsTheSameFile() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"a.mp4", "copy.mp4", "sub/a.mp4"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // All three files hold the same bytes, so the copy can only be told apart as a different
        // file.
        file.write("video");
    }
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.mp4")),
                        dir.filePath(QStringLiteral("link.mp4"))));
    // ::link makes hard.mp4 a second name for a.mp4 and returns 0 on success.
    QCOMPARE(::link(QFile::encodeName(dir.filePath(QStringLiteral("a.mp4"))).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("hard.mp4"))).constData()),
             0);
    VideoList list;
    QSignalSpy skipped(&list, &VideoList::duplicatesSkipped);
    list.AddEntry(dir.filePath(first));
    list.AddEntries({dir.filePath(second)});
    QCOMPARE(list.count(), same ? 1 : 2);
    // duplicatesSkipped is emitted once when the second path is skipped.
    QCOMPARE(skipped.size(), same ? 1 : 0);
    // Twice among the paths of one filling, and once more after a removal: added once.
    list.clear();
    // first appears twice in one call but is added once; when second names the same file, it is
    // skipped too.
    list.AddEntries({dir.filePath(first), dir.filePath(second), dir.filePath(first)});
    QCOMPARE(list.count(), same ? 1 : 2);
    list.removeAt(0);
    // A removed entry no longer counts, so first is added again, at the end.
    list.AddEntries({dir.filePath(first)});
    QCOMPARE(list.pathAt(list.count() - 1), dir.filePath(first));
    // The remaining entries have different keys unless only one entry is left.
    QVERIFY(list.keyAt(0) != list.keyAt(list.count() - 1) || list.count() == 1);
}

QTEST_GUILESS_MAIN(TestVideoList)
#include "TestVideoList.moc"
