#include "filelist/VideoList.h"
#include "ui/VideoListView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

using namespace orvelle;

class TestVideoListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addKeepsDuplicates();
    void deleteKeyAndDoubleClick();
    void nothingSelectedOrEmpty();
    void clear();
    void refusedWhileBusy();
    void dragReorders();
    void dragOverSameTextChangesNothing();
    void dragScrollsNearTheListsOwnEdges();
    void subjectIsSelectedElseFirst();
    void severalSelectedAreRemovedTogether();
    void pathColumnFillsTheViewUntilWidened();
    void longPathsKeepTheirFileName();
    void statusColumn();
    void dragJumpExchangesTwoEntriesWithTheirKeys();

private:
    QPoint centerOf(int row) { return m_view->visualRect(m_list->index(row)).center(); }

    VideoList* m_list = nullptr;
    VideoListView* m_view = nullptr;
    bool m_busy = false;
};

void TestVideoListView::init() {
    m_busy = false;
    m_list = new VideoList;
    m_view = new VideoListView(
        *m_list, [this] { return m_busy; }, QString());
    m_view->resize(400, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestVideoListView::cleanup() {
    delete m_view;
    delete m_list;
}

void TestVideoListView::addKeepsDuplicates() {
    m_list->AddEntry(QStringLiteral("/v/a.mp4"));
    m_list->AddEntry(QStringLiteral("/v/a.mp4"));
    QCOMPARE(m_list->paths(),
             (QStringList{QStringLiteral("/v/a.mp4"), QStringLiteral("/v/a.mp4")}));
    QVERIFY(m_list->keyAt(0) != m_list->keyAt(1));
}

void TestVideoListView::deleteKeyAndDoubleClick() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    m_view->setCurrentIndex(m_list->index(1));
    QTest::keyClick(m_view, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QCOMPARE(m_list->paths(), QStringList{QStringLiteral("C")});
}

void TestVideoListView::nothingSelectedOrEmpty() {
    QTest::keyClick(m_view, Qt::Key_Delete);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    m_view->Clear();
    QCOMPARE(m_list->count(), 0);
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    m_view->selectionModel()->clear();
    m_view->RemoveSelected();
    QCOMPARE(m_list->count(), 2);
}

void TestVideoListView::clear() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    m_view->Clear();
    QCOMPARE(m_list->count(), 0);
}

void TestVideoListView::refusedWhileBusy() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    m_view->setCurrentIndex(m_list->index(0));
    m_busy = true;
    QTest::keyClick(m_view, Qt::Key_Delete);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    m_view->Clear();
    QCOMPARE(m_list->count(), 2);
    m_list->AddEntry(QStringLiteral("C")); // adding is never refused
    QCOMPARE(m_list->count(), 3);
}

void TestVideoListView::dragReorders() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QVERIFY(m_view->isDragging());
    QTest::mouseMove(m_view->viewport(), centerOf(1));
    QTest::mouseMove(m_view->viewport(), centerOf(2));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(2));
    QVERIFY(!m_view->isDragging());
    QCOMPARE(m_list->paths(),
             (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
    QCOMPARE(m_view->currentIndex().row(), 2);
}

void TestVideoListView::dragOverSameTextChangesNothing() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")});
    const quint64 first = m_list->keyAt(0);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QTest::mouseMove(m_view->viewport(), centerOf(1));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(1));
    QCOMPARE(m_list->paths(),
             (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(m_list->keyAt(0), first);
}

void TestVideoListView::dragScrollsNearTheListsOwnEdges() {
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("/v/clip%1.mp4").arg(i, 3, 10, QLatin1Char('0'));
    m_list->AddEntries(many);
    const int lastVisible = m_view->indexAt(QPoint(5, m_view->viewport()->height() - 2)).row();
    QVERIFY(lastVisible > 0 && lastVisible < 199);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(lastVisible - 1));
    QTest::mouseMove(m_view->viewport(), centerOf(lastVisible));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(lastVisible));
    // The entry below the last visible one came into view.
    QVERIFY(m_view->visualRect(m_list->index(lastVisible + 1)).bottom() <=
            m_view->viewport()->height());
}

void TestVideoListView::subjectIsSelectedElseFirst() {
    QVERIFY(!m_view->subjectEntry());
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    QCOMPARE(m_view->subjectEntry().value(), QStringLiteral("A"));
    m_view->setCurrentIndex(m_list->index(1));
    QCOMPARE(m_view->subjectEntry().value(), QStringLiteral("B"));
}

void TestVideoListView::severalSelectedAreRemovedTogether() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("E")});
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centerOf(1));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ControlModifier, centerOf(3));
    QCOMPARE(m_view->subjectEntry().value(), QStringLiteral("D"));
    m_busy = true;
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(m_list->count(), 5);
    m_busy = false;
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("C"), QStringLiteral("E")}));

    QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(m_list->count(), 0);
}

void TestVideoListView::pathColumnFillsTheViewUntilWidened() {
    QHeaderView* header = m_view->header();
    const auto filled = [&] {
        return header->sectionSize(VideoList::PathColumn) +
                   header->sectionSize(VideoList::StatusColumn) ==
               m_view->viewport()->width();
    };
    QVERIFY(filled());
    m_view->resize(600, 300);
    QTRY_VERIFY(filled());
    QVERIFY(header->sectionSize(VideoList::PathColumn) >
            header->sectionSize(VideoList::StatusColumn));

    // Dragging the divider past the list's edge widens the column; the list then scrolls.
    const int divider = header->sectionViewportPosition(VideoList::StatusColumn) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(divider, y));
    QTest::mouseMove(header->viewport(), QPoint(divider + 300, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(divider + 300, y));
    const int widened = header->sectionSize(VideoList::PathColumn);
    QVERIFY(widened > m_view->viewport()->width() - header->sectionSize(VideoList::StatusColumn));
    m_list->AddEntry(QStringLiteral("/v/a.mp4"));
    QTRY_VERIFY(m_view->horizontalScrollBar()->maximum() > 0);
    m_view->resize(500, 300);
    QCoreApplication::processEvents();
    QCOMPARE(header->sectionSize(VideoList::PathColumn), widened);
}

void TestVideoListView::longPathsKeepTheirFileName() {
    const QString path = QStringLiteral("/home/someone/Videos/") + QString(200, QLatin1Char('x')) +
                         QStringLiteral("/holiday-at-the-sea.mp4");
    m_list->AddEntry(path);
    QCOMPARE(m_view->textElideMode(), Qt::ElideMiddle);
    const int width = m_view->header()->sectionSize(VideoList::PathColumn);
    const QString shown = m_view->fontMetrics().elidedText(path, m_view->textElideMode(), width);
    QVERIFY(shown.endsWith(QStringLiteral("sea.mp4")));
    QCOMPARE(m_list->index(0).data(Qt::ToolTipRole).toString(), path);
}

void TestVideoListView::statusColumn() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    const quint64 a = m_list->keyAt(0);
    const quint64 b = m_list->keyAt(1);
    m_list->markWaiting({a, b});
    m_list->setStatus(b, FileStatus::Failed, QStringLiteral("no such file"));
    m_list->setEncoderMessages(b, "B: No such file or directory\n");
    QCOMPARE(m_list->index(0, VideoList::StatusColumn).data().toString(),
             QStringLiteral("waiting"));
    QCOMPARE(m_list->index(1, VideoList::StatusColumn).data().toString(), QStringLiteral("failed"));
    QCOMPARE(m_list->index(1, VideoList::StatusColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("no such file"));
    // The state itself is there for whoever reads the model, not only its texts.
    QCOMPARE(m_list->index(1).data(VideoList::StatusRole).toInt(), int(FileStatus::Failed));
    QCOMPARE(m_list->index(1).data(VideoList::ReasonRole).toString(),
             QStringLiteral("no such file"));
    QCOMPARE(m_list->index(1).data(VideoList::EncoderMessagesRole).toByteArray(),
             QByteArray("B: No such file or directory\n"));
    QCOMPARE(m_list->index(1).data(VideoList::KeyRole).value<quint64>(), b);
    QVERIFY(!m_list->index(0).data(VideoList::FractionRole).isValid());
    m_list->setProgress(a, 0.42, 200.0);
    QCOMPARE(m_list->statusAt(0), QStringLiteral("stamping 42% \u00b7 about 3 min left"));
    QCOMPARE(m_list->index(0).data(VideoList::FractionRole).toDouble(), 0.42);
    QCOMPARE(m_list->index(0).data(VideoList::SecondsLeftRole).toDouble(), 200.0);

    // A dragged entry takes its key and its state along; a removed one takes them away.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(1));
    QTest::mouseMove(m_view->viewport(), centerOf(0));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(m_list->keyAt(0), b);
    QCOMPARE(m_list->keyAt(1), a);
    QCOMPARE(m_list->statusAt(0), QStringLiteral("failed"));
    QCOMPARE(m_list->statusDetailAt(0), QStringLiteral("no such file"));
    QCOMPARE(m_list->index(0).data(VideoList::EncoderMessagesRole).toByteArray(),
             QByteArray("B: No such file or directory\n"));
    QCOMPARE(m_list->statusAt(1), QStringLiteral("stamping 42% \u00b7 about 3 min left"));
    QCOMPARE(m_list->countWith(FileStatus::Failed), 1);
    QCOMPARE(m_list->countWith(FileStatus::Stamping), 1);
    m_list->removeAt(1);
    QCOMPARE(m_list->statusAt(0), QStringLiteral("failed"));
    QCOMPARE(m_list->countWith(FileStatus::Stamping), 0);
    m_list->clearStatuses();
    QCOMPARE(m_list->statusAt(0), QString());
    QVERIFY(m_list->index(0).data(VideoList::EncoderMessagesRole).toByteArray().isEmpty());
}

void TestVideoListView::dragJumpExchangesTwoEntriesWithTheirKeys() {
    m_list->AddEntries(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    const QList<quint64> keys = {m_list->keyAt(0), m_list->keyAt(1), m_list->keyAt(2),
                                 m_list->keyAt(3)};
    // The pointer lands on the last row at once: only the two entries change places.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QTest::mouseMove(m_view->viewport(), centerOf(3));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(3));
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("D"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("A")}));
    QCOMPARE(
        (QList<quint64>{m_list->keyAt(0), m_list->keyAt(1), m_list->keyAt(2), m_list->keyAt(3)}),
        (QList<quint64>{keys[3], keys[1], keys[2], keys[0]}));
    QCOMPARE(m_view->currentIndex().row(), 3);
}

QTEST_MAIN(TestVideoListView)
#include "TestVideoListView.moc"
