/*
 * Tests the edits the window offers on its video list. These are clearing with the Clear List
 * button, removing by double click and Delete, undo with Ctrl+Z, the encoder messages and
 * containing folder actions of an entry's context menu, and the stored files-at-once choice. Each
 * test builds its own WindowFixture, whose scripted dialogs record questions, answers and opened
 * folders and can be told how to answer. openMenuOn opens the context menu on a row the way a
 * right click there would.
 */
#include "filelist/VideoList.h"
#include "settings/SettingsKeys.h"
#include "support/WindowFixture.h"
#include "ui/EncoderMessagesDialog.h"
#include "ui/VideoListView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace orvelle;

namespace {

// Gives the same paths for the same count, clip_0 to clip_(count-1) under /videos, so a restored
// list can be compared with a fresh call.
QStringList numbered(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/videos/clip_%1.mp4").arg(i));
    return paths;
}

} // namespace

// The list's edits as the window offers them: the buttons, the keys and the context menu.
class TestListEdits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearingALongListAsksFirst_data();
    void clearingALongListAsksFirst();
    void doubleClickRemovesAndCtrlZBringsBack();
    void encoderMessagesFromTheContextMenu();
    void containingFolderFromTheContextMenu();
    void filesAtOnceIsSavedAsEveryChoice();

private:
    void openMenuOn(test::WindowFixture& f, int row);
};

void TestListEdits::openMenuOn(test::WindowFixture& f, int row) {
    auto* view = f.control<VideoListView>("ListView1");
    // The event carries the middle of the row's rectangle and the matching global position. It
    // goes straight to the viewport, where the view handles mouse and context menu events, and
    // sendEvent delivers it before returning.
    const QPoint at = view->visualRect(f.window().queue().videoList().index(row)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
}

void TestListEdits::clearingALongListAsksFirst_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("answerClear");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("left");
    // Twenty entries are cleared without a question. From 21 on, the user is asked, and
    // answerClear picks either the first answer, Clear List, or Keep.
    QTest::newRow("20: no question") << 20 << false << false << 0;
    QTest::newRow("21, kept") << 21 << false << true << 21;
    QTest::newRow("21, cleared") << 21 << true << true << 0;
}

void TestListEdits::clearingALongListAsksFirst() {
    QFETCH(int, entries);
    QFETCH(bool, answerClear);
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    window.queue().videoList().AddEntries(numbered(entries));
    f.dialogs.nextFirst = answerClear;
    f.control<QPushButton>("PushButton7")->click();
    QTEST(window.queue().videoList().count(), "left");
    QFETCH(bool, asked);
    if (asked) {
        QCOMPARE(f.dialogs.answersOffered,
                 (QStringList{QStringLiteral("Clear List"), QStringLiteral("Keep")}));
        QCOMPARE(f.dialogs.questions,
                 QStringList{QStringLiteral("Remove all 21 files from the list?")});
    } else {
        QVERIFY(f.dialogs.answersOffered.isEmpty());
    }
    // A cleared list comes back whole with Ctrl+Z, the focus still on the button.
    QTest::keyClick(f.control<QPushButton>("PushButton7"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.queue().videoList().paths(), numbered(entries));
}

void TestListEdits::doubleClickRemovesAndCtrlZBringsBack() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    window.queue().videoList().AddEntries(numbered(3));
    auto* view = f.control<VideoListView>("ListView1");
    const QPoint second = view->visualRect(window.queue().videoList().index(1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    // The first click selects row 1; the double click on it then removes it, leaving two entries.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(window.queue().videoList().count(), 2);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.queue().videoList().paths(), numbered(3));
    // In the stamp text, Ctrl+Z undoes the typing, not the list.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    // Delete removes the selected entry as well, so the list is down to two before any typing
    // starts.
    QTest::keyClick(view, Qt::Key_Delete);
    auto* text = f.control<QPlainTextEdit>("Text5");
    text->setFocus();
    const QString before = text->toPlainText();
    QTest::keyClicks(text, QStringLiteral("xy"));
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.queue().videoList().count(), 2);
    // The list stays at two and the typed text is not all there, which shows that Ctrl+Z went to
    // the editor.
    QVERIFY(text->toPlainText() != before + QStringLiteral("xy"));
}

void TestListEdits::encoderMessagesFromTheContextMenu() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    window.queue().videoList().AddEntries(numbered(2));
    const QByteArray story = "Input #0, mov,mp4 from 'clip_1.mp4':\n"
                             "[h264 @ 0x1] error while decoding MB 3 7\n"
                             "Conversion failed!\n";
    // The messages are stored against the key of row 1 and read back as UTF-8 text.
    window.queue().videoList().setEncoderMessages(window.queue().videoList().keyAt(1), story);
    openMenuOn(f, 1);
    f.control<QAction>("EncoderMessagesAction")->trigger();
    EncoderMessagesDialog* dialog = nullptr;
    // The dialog is found among the window's children. It is polled for up to two seconds, because
    // it may open only after queued events run.
    QTRY_VERIFY_WITH_TIMEOUT(
        (dialog = window.findChild<EncoderMessagesDialog*>()) && dialog->isVisible(), 2000);
    QCOMPARE(dialog->text(), QString::fromUtf8(story));
    QVERIFY(dialog->windowTitle().endsWith(QStringLiteral("clip_1.mp4")));
    QVERIFY(!dialog->isModal());
    auto* shown = dialog->findChild<QPlainTextEdit*>();
    QVERIFY(shown->isReadOnly());
    QVERIFY(shown->textInteractionFlags() & Qt::TextSelectableByMouse);
    dialog->findChild<QPushButton*>(QStringLiteral("CopyAll"))->click();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(story));
    dialog->close();
    // Closing the dialog destroys it, so it no longer appears among the window's children.
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<EncoderMessagesDialog*>() == nullptr, 2000);
    // The menu from the first openMenuOn is hidden before the next one is opened.
    f.window().findChild<QMenu*>(QStringLiteral("ListMenu"))->hide();

    // An entry no encoder ran for says so.
    openMenuOn(f, 0);
    f.control<QAction>("EncoderMessagesAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<EncoderMessagesDialog*>() != nullptr, 2000);
    QCOMPARE(window.findChild<EncoderMessagesDialog*>()->text(),
             QStringLiteral("No encoder has run for this file yet."));
}

void TestListEdits::containingFolderFromTheContextMenu() {
    test::WindowFixture f;
    MainWindow& window = f.reopenShown();
    window.queue().videoList().AddEntries(numbered(2));
    openMenuOn(f, 1);
    f.control<QAction>("OpenFolderAction")->trigger();
    // The action opens the folder of the row the menu was opened on: /videos for
    // /videos/clip_1.mp4.
    QCOMPARE(f.dialogs.foldersOpened, QStringList{QStringLiteral("/videos")});
    // Without a file manager the user is told.
    f.dialogs.canOpenFolders = false;
    // Triggered again without reopening the menu, the action still acts on row 1.
    f.control<QAction>("OpenFolderAction")->trigger();
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("No file manager could open the folder /videos.")});
}

void TestListEdits::filesAtOnceIsSavedAsEveryChoice() {
    test::WindowFixture f;
    f.reopen();
    auto* spin = f.control<QSpinBox>("FilesAtOnce");
    QCOMPARE(spin->text(), QStringLiteral("Automatic"));
    QVERIFY(!spin->toolTip().isEmpty());
    spin->setValue(2);
    // f.setting reads back the stored text. A number is stored as its digits, and zero, which the
    // box shows as Automatic, is stored as Automatic.
    QCOMPARE(f.setting(keys::FilesAtOnce), QStringLiteral("2"));
    f.reopen();
    QCOMPARE(f.control<QSpinBox>("FilesAtOnce")->value(), 2);
    f.control<QSpinBox>("FilesAtOnce")->setValue(0);
    QCOMPARE(f.setting(keys::FilesAtOnce), QStringLiteral("Automatic"));
    // A stored text that is no number is the program's own choice again.
    f.settings().WriteSetting(keys::FilesAtOnce, QStringLiteral("many"));
    f.reopen();
    QCOMPARE(f.control<QSpinBox>("FilesAtOnce")->text(), QStringLiteral("Automatic"));
}

QTEST_MAIN(TestListEdits)
#include "TestListEdits.moc"
