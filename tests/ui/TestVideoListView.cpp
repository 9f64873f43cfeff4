/*
 * Drives a VideoListView over a VideoList model with simulated keys, mouse clicks, drags and
 * context-menu events, then checks the model's paths, keys and statuses and the view's undo
 * history. QTest calls init before each test function, which builds a fresh list and view whose
 * busy callback reads m_busy, so a test can flip that flag to make the view refuse edits. cleanup
 * deletes both again after each function. The private helpers turn row numbers into viewport
 * points, start drags from a selected row, open the context menu and look up named actions. The
 * data-driven undo test runs once for each Edit kind listed in its _data table.
 */
#include "filelist/VideoList.h"
#include "support/FileTree.h"
#include "ui/ListEditHistory.h"
#include "ui/VideoListView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace orvelle;

namespace {

// Each value is one way the undo test changes the list; a row of the _data table picks one, and
// the switch in the test carries it out.
enum class Edit { DeleteKey, DoubleClick, Clear, Drag, MenuRemove, MoveDown };

} // namespace

// Registers Edit with the meta-type system so QTest::addColumn<Edit> and QFETCH can store and read
// it.
Q_DECLARE_METATYPE(Edit)

class TestVideoListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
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
    void pressAndDragOverRowsSelects();
    void undoBringsBackWhatAnEditChanged_data();
    void undoBringsBackWhatAnEditChanged();
    void undoStepsBackOneEditAtATime();
    void contextMenuActsOnTheEntryUnderThePointer();
    void moveUpAndDownMoveTheSelectionAsOne();

private:
    // Mouse events go to the viewport, so the point is the center of the row's visual rect in
    // viewport coordinates; it only means something for a row that exists and has been laid out.
    QPoint centerOf(int row) { return m_view->visualRect(m_list->index(row)).center(); }
    // A drag moves entries only from the selection: the entry is clicked first.
    void pressOnSelected(int row) {
        // The click makes the row the selection, so the press that follows starts a move instead
        // of a rubber-band selection; the button stays held for the caller to move and release.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(row));
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(row));
    }

    // Finds a QAction among the view's children by object name, giving nullptr if no child has
    // that name.
    QAction* action(const char* name) { return m_view->findChild<QAction*>(QLatin1String(name)); }
    void openMenuOn(int row) {
        // A Mouse-reason context-menu event at the row's center, with the matching global point,
        // sent synchronously to the viewport as a right click would arrive.
        QContextMenuEvent event(QContextMenuEvent::Mouse, centerOf(row),
                                m_view->viewport()->mapToGlobal(centerOf(row)));
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    }

    VideoList* m_list = nullptr;
    VideoListView* m_view = nullptr;
    // Read through the lambda given to the view each time the view asks whether it is busy, so
    // changing it mid-test takes effect at once.
    bool m_busy = false;
};

void TestVideoListView::init() {
    m_busy = false;
    m_list = new VideoList;
    // The lambda captures this, so the view sees the current m_busy on every call rather than a
    // copy taken here.
    m_view = new VideoListView(
        *m_list, [this] { return m_busy; }, QString());
    m_view->resize(400, 300);
    m_view->show();
    // Until the window is exposed, rows have no real geometry and centerOf and the mouse events
    // would miss them.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestVideoListView::cleanup() {
    // Deleted in reverse order of creation: the view before the list it was built on.
    delete m_view;
    delete m_list;
}

// Starting from A B C with B current: Shift+Delete still removes B, giving A C; then clicking and
// double-clicking row 0 removes A, leaving only C.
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
    // On an empty list, Delete, a double-click on an empty spot and Clear must all do nothing and
    // not fail.
    QTest::keyClick(m_view, Qt::Key_Delete);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    m_view->Clear();
    QCOMPARE(m_list->count(), 0);
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    // With entries present but nothing selected, RemoveSelected removes nothing: the count stays
    // at 2.
    m_view->selectionModel()->clear();
    m_view->RemoveSelected();
    QCOMPARE(m_list->count(), 2);
}

void TestVideoListView::clear() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    m_view->Clear();
    QCOMPARE(m_list->count(), 0);
}

// While busy, all three removing paths are refused and both entries stay; only adding still works.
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

// A B C, drag A from row 0 across row 1 to row 2: stepping row by row carries A to the end, giving
// B C A, and the current index follows A to row 2.
void TestVideoListView::dragReorders() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    pressOnSelected(0);
    // A press on an already selected row starts the drag immediately, before any move.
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
    // Only a list kept from an older start can hold one file twice.
    QueuedEntry a;
    a.path = QStringLiteral("A");
    QueuedEntry b;
    b.path = QStringLiteral("B");
    // The list holds A, A, B with distinct keys; dragging the first A over the second must leave
    // both paths and the key order unchanged.
    m_list->restore({a, a, b});
    // Paths alone could not show a swap of the two A entries, so the key of row 0 is kept to prove
    // nothing moved.
    const quint64 first = m_list->keyAt(0);
    pressOnSelected(0);
    QTest::mouseMove(m_view->viewport(), centerOf(1));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(1));
    QCOMPARE(m_list->paths(),
             (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(m_list->keyAt(0), first);
}

void TestVideoListView::dragScrollsNearTheListsOwnEdges() {
    QStringList many;
    // 200 zero-padded names, e.g. i = 7 gives /v/clip007.mp4, far more than the 300-pixel view
    // shows.
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("/v/clip%1.mp4").arg(i, 3, 10, QLatin1Char('0'));
    m_list->AddEntries(many);
    // A point 2 pixels above the viewport's bottom hits the last row at least partly visible.
    const int lastVisible = m_view->indexAt(QPoint(5, m_view->viewport()->height() - 2)).row();
    // Row 199 must lie beyond the visible rows so there is room to scroll.
    QVERIFY(lastVisible > 0 && lastVisible < 199);
    // Dragging onto the last visible row puts the pointer near the bottom edge, which must scroll
    // the list until the next row is fully in view.
    pressOnSelected(lastVisible - 1);
    QTest::mouseMove(m_view->viewport(), centerOf(lastVisible));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(lastVisible));
    // The entry below the last visible one came into view.
    QVERIFY(m_view->visualRect(m_list->index(lastVisible + 1)).bottom() <=
            m_view->viewport()->height());
}

void TestVideoListView::subjectIsSelectedElseFirst() {
    // With no entries there is no subject; with entries and no current row it is the first entry;
    // after setCurrentIndex it is that row.
    QVERIFY(!m_view->subjectEntry());
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    QCOMPARE(m_view->subjectEntry().value(), QStringLiteral("A"));
    m_view->setCurrentIndex(m_list->index(1));
    QCOMPARE(m_view->subjectEntry().value(), QStringLiteral("B"));
}

void TestVideoListView::severalSelectedAreRemovedTogether() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("E")});
    // Click A, Shift-click B (selects A to B), Ctrl-click D: A, B and D are selected and D,
    // clicked last, is the subject.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centerOf(1));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ControlModifier, centerOf(3));
    QCOMPARE(m_view->subjectEntry().value(), QStringLiteral("D"));
    // Busy refuses removing the whole selection just as it refuses one entry: all five remain.
    m_busy = true;
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(m_list->count(), 5);
    m_busy = false;
    QTest::keyClick(m_view, Qt::Key_Delete);
    // A, B and D go together, leaving C and E.
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("C"), QStringLiteral("E")}));

    // Ctrl+A selects every row, so one Delete empties the list.
    QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(m_list->count(), 0);
}

void TestVideoListView::pathColumnFillsTheViewUntilWidened() {
    QHeaderView* header = m_view->header();
    // Rechecked after each resize, since the header refits its sections only once the layout has
    // run; QTRY_VERIFY waits for that.
    const auto filled = [&] {
        return header->sectionSize(VideoList::PathColumn) +
                   header->sectionSize(VideoList::StatusColumn) ==
               m_view->viewport()->width();
    };
    QVERIFY(filled());
    m_view->resize(600, 300);
    QTRY_VERIFY(filled());
    // When the sections are refitted, the path column takes the larger share of the width.
    QVERIFY(header->sectionSize(VideoList::PathColumn) >
            header->sectionSize(VideoList::StatusColumn));

    // Dragging the divider past the list's edge widens the column; the list then scrolls.
    const int divider = header->sectionViewportPosition(VideoList::StatusColumn) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(divider, y));
    // 300 pixels to the right is past the view's right edge.
    QTest::mouseMove(header->viewport(), QPoint(divider + 300, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(divider + 300, y));
    const int widened = header->sectionSize(VideoList::PathColumn);
    QVERIFY(widened > m_view->viewport()->width() - header->sectionSize(VideoList::StatusColumn));
    // An entry gives the widened column content, so the horizontal scroll bar gets a range.
    m_list->AddEntry(QStringLiteral("/v/a.mp4"));
    QTRY_VERIFY(m_view->horizontalScrollBar()->maximum() > 0);
    // Once the user has widened the column, a later resize must not refit it: its width stays as
    // set.
    m_view->resize(500, 300);
    QCoreApplication::processEvents();
    QCOMPARE(header->sectionSize(VideoList::PathColumn), widened);
}

void TestVideoListView::longPathsKeepTheirFileName() {
    // 200 x characters make the path far wider than the column, so it must be elided.
    const QString path = QStringLiteral("/home/someone/Videos/") + QString(200, QLatin1Char('x')) +
                         QStringLiteral("/holiday-at-the-sea.mp4");
    m_list->AddEntry(path);
    QCOMPARE(m_view->textElideMode(), Qt::ElideMiddle);
    const int width = m_view->header()->sectionSize(VideoList::PathColumn);
    // The test elides with the view's own font, mode and column width; ElideMiddle keeps the tail,
    // so the file name's end stays visible.
    const QString shown = m_view->fontMetrics().elidedText(path, m_view->textElideMode(), width);
    QVERIFY(shown.endsWith(QStringLiteral("sea.mp4")));
    // The tooltip always carries the whole path, whatever the column shows.
    QCOMPARE(m_list->index(0).data(Qt::ToolTipRole).toString(), path);
}

void TestVideoListView::statusColumn() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B")});
    const quint64 a = m_list->keyAt(0);
    const quint64 b = m_list->keyAt(1);
    // Both entries are marked waiting, then B alone becomes failed with a reason and the encoder's
    // output.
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
    // Before any progress report, the fraction role holds no value at all rather than zero.
    QVERIFY(!m_list->index(0).data(VideoList::FractionRole).isValid());
    // 0.42 done with 200 seconds left: the column text shows 42%, and the tooltip adds the time,
    // 200 s being 3 min 20 s, shown as about 3 min.
    m_list->setProgress(a, 0.42, 200.0);
    // The column shows the short status whole; the time left is in its tooltip.
    QCOMPARE(m_list->statusTextAt(0), QStringLiteral("stamping 42%"));
    QCOMPARE(m_list->index(0, VideoList::StatusColumn).data(Qt::ToolTipRole).toString(),
             QStringLiteral("stamping 42% \u00b7 about 3 min left"));
    QCOMPARE(m_list->index(0).data(VideoList::FractionRole).toDouble(), 0.42);
    QCOMPARE(m_list->index(0).data(VideoList::SecondsLeftRole).toDouble(), 200.0);

    // A dragged entry takes its key and its state along; a removed one takes them away.
    pressOnSelected(1);
    QTest::mouseMove(m_view->viewport(), centerOf(0));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    QCOMPARE(m_list->keyAt(0), b);
    QCOMPARE(m_list->keyAt(1), a);
    QCOMPARE(m_list->statusTextAt(0), QStringLiteral("failed"));
    QCOMPARE(m_list->statusDetailAt(0), QStringLiteral("no such file"));
    QCOMPARE(m_list->index(0).data(VideoList::EncoderMessagesRole).toByteArray(),
             QByteArray("B: No such file or directory\n"));
    QCOMPARE(m_list->statusTextAt(1), QStringLiteral("stamping 42%"));
    QCOMPARE(m_list->countWith(FileStatus::Failed), 1);
    QCOMPARE(m_list->countWith(FileStatus::Stamping), 1);
    // Removing row 1, the stamping A, takes its status with it, so the stamping count drops to 0.
    m_list->removeAt(1);
    QCOMPARE(m_list->statusTextAt(0), QStringLiteral("failed"));
    QCOMPARE(m_list->countWith(FileStatus::Stamping), 0);
    // clearStatuses empties both the status text and the stored encoder messages.
    m_list->clearStatuses();
    QCOMPARE(m_list->statusTextAt(0), QString());
    QVERIFY(m_list->index(0).data(VideoList::EncoderMessagesRole).toByteArray().isEmpty());
}

void TestVideoListView::dragJumpExchangesTwoEntriesWithTheirKeys() {
    m_list->AddEntries(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // Keys are kept to show which entries moved, not only which paths.
    const QList<quint64> keys = {m_list->keyAt(0), m_list->keyAt(1), m_list->keyAt(2),
                                 m_list->keyAt(3)};
    // The pointer lands on the last row at once: only the two entries change places.
    pressOnSelected(0);
    // A single move from row 0 straight to row 3, with no rows in between, exchanges just those
    // two: D B C A, with B and C and their keys untouched; compare dragReorders, where stepping
    // through each row shifts the others.
    QTest::mouseMove(m_view->viewport(), centerOf(3));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(3));
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("D"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("A")}));
    QCOMPARE(
        (QList<quint64>{m_list->keyAt(0), m_list->keyAt(1), m_list->keyAt(2), m_list->keyAt(3)}),
        (QList<quint64>{keys[3], keys[1], keys[2], keys[0]}));
    QCOMPARE(m_view->currentIndex().row(), 3);
}

void TestVideoListView::pressAndDragOverRowsSelects() {
    m_list->AddEntries(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // From an entry that is not selected, a drag selects rather than moves.
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QVERIFY(!m_view->isDragging());
    QTest::mouseMove(m_view->viewport(), centerOf(1));
    QTest::mouseMove(m_view->viewport(), centerOf(2));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(2));
    QCOMPARE(m_list->paths(), (QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                           QStringLiteral("C"), QStringLiteral("D")}));
    // Pressing on row 0 and moving to row 2 selects rows 0 to 2 but not 3, and since the order did
    // not change, nothing was recorded for undo.
    QCOMPARE(m_view->selectionModel()->selectedRows().size(), 3);
    QVERIFY(!m_view->selectionModel()->isRowSelected(3));
    QVERIFY(!m_view->history().canUndo());
}

void TestVideoListView::undoBringsBackWhatAnEditChanged_data() {
    // Each row gives an edit and the paths expected after it, starting from A B C D with B, row 1,
    // selected.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("edited");
    // Clear List leaves nothing, so its expected list is empty.
    const QStringList none;
    QTest::newRow("Delete key") << Edit::DeleteKey << test::names({"A", "C", "D"});
    QTest::newRow("double-click") << Edit::DoubleClick << test::names({"A", "C", "D"});
    QTest::newRow("Clear List") << Edit::Clear << none;
    // The drag carries B through rows 2 and 3 to the end; Move Down moves it one place only.
    QTest::newRow("drag") << Edit::Drag << test::names({"A", "C", "D", "B"});
    QTest::newRow("menu Remove") << Edit::MenuRemove << test::names({"A", "C", "D"});
    QTest::newRow("Move Down") << Edit::MoveDown << test::names({"A", "C", "B", "D"});
}

void TestVideoListView::undoBringsBackWhatAnEditChanged() {
    QFETCH(Edit, edit);
    m_list->AddEntries(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // Kept to check that undo restores the same keys, in the same order, not just equal paths.
    const QList<quint64> keys = m_list->keyOrder();
    // What a run said of an entry comes back with it.
    m_list->markWaiting(keys);
    m_list->setStatus(keys[1], FileStatus::Failed, QStringLiteral("no video stream"));
    m_list->setEncoderMessages(keys[1], "B: Invalid data\n");
    const QStringList before = m_list->paths();

    // Every edit below acts on B, so B is selected first.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(1));
    switch (edit) {
    case Edit::DeleteKey:
        QTest::keyClick(m_view, Qt::Key_Delete);
        break;
    case Edit::DoubleClick:
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(1));
        break;
    case Edit::Clear:
        m_view->Clear();
        break;
    case Edit::Drag:
        // B is already selected, so this press starts a drag; stepping through rows 2 then 3
        // carries it to the end.
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, centerOf(1));
        for (int row : {2, 3})
            QTest::mouseMove(m_view->viewport(), centerOf(row));
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, centerOf(3));
        break;
    case Edit::MenuRemove:
        // The menu opens on row 1, which is already the selection; Remove is triggered directly
        // and the menu hidden so it does not stay open.
        openMenuOn(1);
        action("RemoveAction")->trigger();
        m_view->findChild<QMenu*>(QStringLiteral("ListMenu"))->hide();
        break;
    case Edit::MoveDown:
        action("MoveDownAction")->trigger();
        break;
    }
    QTEST(m_list->paths(), "edited");

    // Ctrl+Z, wherever the focus is in the window.
    QWidget elsewhere(m_view);
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.setFocus();
    QTest::keyClick(&elsewhere, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_list->paths(), before);
    QCOMPARE(m_list->keyOrder(), keys);
    // Undo brings B back with its failed status, reason and encoder messages, and A's waiting
    // status is unchanged.
    QCOMPARE(m_list->fileStatusAt(1), std::optional(FileStatus::Failed));
    QCOMPARE(m_list->index(1).data(VideoList::ReasonRole).toString(),
             QStringLiteral("no video stream"));
    QCOMPARE(m_list->index(1).data(VideoList::EncoderMessagesRole).toByteArray(),
             QByteArray("B: Invalid data\n"));
    QCOMPARE(m_list->fileStatusAt(0), std::optional(FileStatus::Waiting));
    // The single edit has been undone, so nothing is left to undo and the Undo action is disabled.
    QVERIFY(!m_view->history().canUndo());
    QVERIFY(!action("UndoAction")->isEnabled());
}

void TestVideoListView::undoStepsBackOneEditAtATime() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("E")});
    // Two separate rows at once, then another, then the rest.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ControlModifier, centerOf(2));
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(m_list->paths(), (test::names({"B", "D", "E"})));
    // Row 2 is now E; removing it leaves B D, and Clear then empties the list: three edits in all.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(2));
    QTest::keyClick(m_view, Qt::Key_Delete);
    m_view->Clear();
    QCOMPARE(m_list->count(), 0);
    // The Undo action's text names the most recent edit.
    QVERIFY(action("UndoAction")->text().contains(QStringLiteral("Clear List")));
    // Each undo reverses one edit, newest first: Clear, then removing E, then removing A and C.
    m_view->history().undo();
    QCOMPARE(m_list->paths(), (test::names({"B", "D"})));
    m_view->history().undo();
    QCOMPARE(m_list->paths(), (test::names({"B", "D", "E"})));
    m_view->history().undo();
    QCOMPARE(m_list->paths(), (test::names({"A", "B", "C", "D", "E"})));
    // Entries added after an edit stay where they are when it is undone.
    m_view->Clear();
    m_list->AddEntry(QStringLiteral("F"));
    m_view->history().undo();
    QCOMPARE(m_list->paths(), (test::names({"A", "B", "C", "D", "E", "F"})));
}

void TestVideoListView::contextMenuActsOnTheEntryUnderThePointer() {
    m_list->AddEntries({QStringLiteral("/v/one/a.mp4"), QStringLiteral("/v/two/b.mp4")});
    // The spies record each emission of the two signals with its arguments.
    QSignalSpy folders(m_view, &VideoListView::folderWanted);
    QSignalSpy messages(m_view, &VideoListView::encoderMessagesWanted);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(0));
    // An entry outside the selection becomes the selection, as in a file manager.
    openMenuOn(1);
    auto* menu = m_view->findChild<QMenu*>(QStringLiteral("ListMenu"));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
    // Right-clicking row 1 while row 0 is selected moves the selection to row 1 alone.
    QVERIFY(m_view->selectionModel()->isRowSelected(1));
    QVERIFY(!m_view->selectionModel()->isRowSelected(0));
    QStringList texts;
    for (QAction* entry : menu->actions())
        if (!entry->isSeparator())
            texts.append(entry->text());
    // Texts in menu order, with their & mnemonic markers; separators are skipped by the loop
    // above.
    QCOMPARE(texts, (test::names({"&Remove", "Move &Up", "Move &Down", "Open Containing &Folder",
                                  "Show &Encoder Messages", "&Undo"})));
    action("OpenFolderAction")->trigger();
    QCOMPARE(folders.size(), 1);
    // The folder signal carries the directory of the entry under the pointer: /v/two/b.mp4 gives
    // /v/two.
    QCOMPARE(folders.at(0).at(0).toString(), QStringLiteral("/v/two"));
    action("EncoderMessagesAction")->trigger();
    QCOMPARE(messages.size(), 1);
    // The encoder-messages signal carries the key of that entry, not its row or path.
    QCOMPARE(messages.at(0).at(0).value<quint64>(), m_list->keyAt(1));
    menu->hide();

    // Busy: the menu does not remove, as the keys do not.
    m_busy = true;
    openMenuOn(0);
    // Busy disables Remove in the menu, while Move Up stays enabled.
    QVERIFY(!action("RemoveAction")->isEnabled());
    QVERIFY(action("MoveUpAction")->isEnabled());
    menu->hide();
    m_busy = false;
    // Below the last entry: nothing to open.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(5, m_view->viewport()->height() - 3),
                            m_view->viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(m_view->viewport(), &below);
    // With no entry there, the two entry-specific actions are disabled.
    QVERIFY(!action("OpenFolderAction")->isEnabled());
    QVERIFY(!action("EncoderMessagesAction")->isEnabled());
    menu->hide();
}

void TestVideoListView::moveUpAndDownMoveTheSelectionAsOne() {
    m_list->AddEntries({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("E")});
    // Click C, Shift-click D: rows 2 and 3 are selected and move as one block.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centerOf(2));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centerOf(3));
    // The block moves up one place: A C D B E.
    action("MoveUpAction")->trigger();
    QCOMPARE(m_list->paths(), (test::names({"A", "C", "D", "B", "E"})));
    action("MoveUpAction")->trigger();
    // The second Move Up gives C D A B E; the third finds the block at the top and records no
    // edit.
    action("MoveUpAction")->trigger(); // already at the top: no edit
    QCOMPARE(m_list->paths(), (test::names({"C", "D", "A", "B", "E"})));
    // The selection follows the block to rows 0 and 1.
    QVERIFY(m_view->selectionModel()->isRowSelected(0));
    QVERIFY(m_view->selectionModel()->isRowSelected(1));
    QVERIFY(!m_view->selectionModel()->isRowSelected(2));
    // Move Down takes the block one place back: A C D B E.
    action("MoveDownAction")->trigger();
    QCOMPARE(m_list->paths(), (test::names({"A", "C", "D", "B", "E"})));
    // The first undo reverses Move Down (C D A B E), the second the second Move Up (A C D B E
    // again).
    m_view->history().undo();
    m_view->history().undo();
    QCOMPARE(m_list->paths(), (test::names({"A", "C", "D", "B", "E"})));
    // The third undo reverses the first Move Up, and then the history is empty, which shows the
    // refused Move Up at the top left no entry.
    m_view->history().undo();
    QCOMPARE(m_list->paths(), (test::names({"A", "B", "C", "D", "E"})));
    QVERIFY(!m_view->history().canUndo());
}

QTEST_MAIN(TestVideoListView)
#include "TestVideoListView.moc"
