/*
 * Drives the main window with the keyboard alone to check its tab order, mnemonics, Return and
 * Esc, visible focus and accessible names. Before each test function, init builds a fresh
 * WindowFixture and reopens and activates the window; cleanup destroys it, so no focus, list entry
 * or dialog record carries over to the next test. Dialogs the window shows are recorded by the
 * fixture and read back, except in the Esc test, which opens a real message box. kCaptions holds
 * the captions as designed, and captionOf and controlsOf pick captions and user-facing controls
 * out of the widget tree.
 */
#include "support/WindowFixture.h"
#include "ui/ColorSwatch.h"
#include "ui/QtDialogs.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace orvelle;

namespace {

// The captions as the window's design has them.
const QList<std::pair<const char*, const char*>> kCaptions = {
    {"PushButton1", "Add Video File(s)"},
    {"PushButton2", "Start Stamping"},
    {"PushButton3", "Add All Video(s) In Folder"},
    {"PushButton4", "..."},
    {"PushButton5", "Change Color"},
    {"PushButton6", "Change Font"},
    {"PushButton7", "Clear List"},
    {"PushButton8", "Load Sample/Example Files"},
    {"PushButton10", "Change Color"},
    {"PushButton11", "Help"},
    {"Option1", "Transparent"},
    {"Option2", "This color:"},
    {"Option8", "Save results to this folder:"},
    {"Option9", "Save results in folder of original file"},
    {"Check1", "Show Milliseconds"},
    {"Frame1", "Font Color"},
    {"Frame2", "Location Of Stamp"},
    {"Frame3", "Font Style and Size"},
    {"Frame4", "Stamp Background Color"},
    {"Frame7", "Stamp Text"},
    {"Frame8", "Time Option"},
    {"Frame9", "Save Option"},
    {"Frame10", "Stamp Text / Time / Date / Filename"},
    {"FullSizeButton", "View at Full Size"},
};

// Returns a button's text or a group box's title. For any other widget it returns an empty string,
// which carries no mnemonic.
QString captionOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        return frame->title();
    return {};
}

// Every control a user works with or reads, each a focus stop or a display.
QList<QWidget*> controlsOf(QWidget& window) {
    QList<QWidget*> controls;
    // Unnamed widgets are skipped, and so are those whose name starts with qt_, the prefix Qt
    // gives its widgets' internal children. Radio buttons and check boxes pass as QAbstractButton.
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(QLatin1String("qt_")) &&
            (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
             qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
             qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QProgressBar*>(widget) ||
             qobject_cast<ColorSwatch*>(widget) || qobject_cast<QLabel*>(widget)))
            controls.append(widget);
    return controls;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tabLeavesTheStampText_data();
    void tabLeavesTheStampText();
    void tabReachesEveryControlInOrder();
    void mnemonicsOnEveryCaption();
    void mnemonicsAct_data();
    void mnemonicsAct();
    void saveOptionMnemonicBesideTheSource();
    void returnPressesTheFocusedButton();
    void returnOnTheListPreviewsThatEntry();
    void escWhenIdleChangesNothing();
    void escCancelsAQuestionOfTwoAnswers();
    void focusIsVisible();
    void everyControlIsNamedAndExplained();

private:
    template <typename Widget> Widget* control(const char* name) {
        return m_fixture->control<Widget>(name);
    }
    // Owns the window; it is reset in cleanup and made anew in init before each test function.
    std::unique_ptr<test::WindowFixture> m_fixture;
    // Points at the fixture's window, so it is valid only between init and cleanup.
    MainWindow* m_window = nullptr;
};

void TestKeyboard::init() {
    m_fixture = std::make_unique<test::WindowFixture>();
    m_window = &m_fixture->reopen();
    m_window->show();
    m_window->activateWindow();
    // Focus checks such as hasFocus hold only in the active window, so the test waits for this one
    // to become active and fails if it never does.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestKeyboard::cleanup() {
    m_fixture.reset();
}

// Forward Tab, with or without Ctrl, goes to Combo6, the next stop. Shift+Tab wraps back to
// PushButton2, the last stop in the order that tabReachesEveryControlInOrder checks.
void TestKeyboard::tabLeavesTheStampText_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Tab") << Qt::KeyboardModifiers() << "Combo6";
    QTest::newRow("Ctrl+Tab") << Qt::KeyboardModifiers(Qt::ControlModifier) << "Combo6";
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "PushButton2";
}

void TestKeyboard::tabLeavesTheStampText() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto* text = control<QPlainTextEdit>("Text5");
    text->setFocus();
    QVERIFY(text->hasFocus());
    const QString before = text->toPlainText();
    // Qt reports Shift+Tab as Key_Backtab, so that key is sent together with the Shift modifier.
    const int key = modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
    QTest::keyClick(text, Qt::Key(key), modifiers);
    // A plain text edit would take Tab as a character; here the text must stay as it was and hold
    // no tab.
    QCOMPARE(text->toPlainText(), before);
    QVERIFY(!text->toPlainText().contains(QLatin1Char('\t')));
    QTEST(QApplication::focusWidget()->objectName(), "focused");
}

void TestKeyboard::tabReachesEveryControlInOrder() {
    // A group of option buttons is one stop, within which the arrow keys choose.
    const auto stop = [](const QString& name) {
        if (name == QLatin1String("Option1") || name == QLatin1String("Option2"))
            return QStringLiteral("background options");
        if (name == QLatin1String("Option8") || name == QLatin1String("Option9"))
            return QStringLiteral("save options");
        if (name == QLatin1String("SizePoints") || name == QLatin1String("SizePercent"))
            return QStringLiteral("size options");
        return name;
    };
    QStringList expected;
    // The share of the height is no stop while the size is in points.
    for (const char* name : {"Text5",
                             "Combo6",
                             "PushButton11",
                             "PushButton6",
                             "SizePoints",
                             "PushButton10",
                             "Option2",
                             "PushButton5",
                             "Combo2",
                             "Option9",
                             "Text1",
                             "PushButton4",
                             "QualityBox",
                             "Check1",
                             "ClockCorrection",
                             "StampList",
                             "AddTextStampButton",
                             "AddPictureButton",
                             "FullSizeButton",
                             "PushButton1",
                             "PushButton3",
                             "PushButton7",
                             "PushButton8",
                             "ListView1",
                             "FilesAtOnce",
                             "PushButton2"})
        expected.append(stop(QLatin1String(name)));
    control<QPlainTextEdit>("Text5")->setFocus();
    QStringList visited;
    // Focus is read before each press, so after as many presses as there are stops, each stop has
    // been recorded once and the last press wraps back to the start.
    for (int i = 0; i < expected.size(); ++i) {
        visited.append(stop(QApplication::focusWidget()->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    // Landing back on Text5 after one round shows the order is a closed loop with no stops beyond
    // those listed.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text5"));

    // Down inside a group moves the focus to the other option and checks it: from Option2 to
    // Option1, and from Option9 to Option8.
    for (const auto& [from, to] : {std::pair{"Option2", "Option1"}, {"Option9", "Option8"}}) {
        m_window->findChild<QWidget*>(QLatin1String(from))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(to));
        QVERIFY(control<QRadioButton>(to)->isChecked());
    }
}

void TestKeyboard::mnemonicsOnEveryCaption() {
    // Holds the lower-case mnemonic letters of the designed captions, so that any letter used
    // twice among them is caught.
    QSet<QChar> used;
    for (const auto& [name, caption] : kCaptions) {
        QWidget* widget = m_window->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(widget, name);
        const QString shown = captionOf(widget);
        QCOMPARE(shown.count(QLatin1Char('&')), 1);
        // The design's words exactly, with only the mark added.
        QCOMPARE(QString(shown).remove(QLatin1Char('&')), QString::fromUtf8(caption));
        // The letter after the single '&' is the mnemonic. It is lowered so that Alt+S and Alt+s
        // count as one.
        const QChar mnemonic = shown.at(shown.indexOf(QLatin1Char('&')) + 1).toLower();
        QVERIFY2(!used.contains(mnemonic), qPrintable(shown));
        used.insert(mnemonic);
    }
    // Start Stamping in particular answers to Alt+S, the key that mnemonicsAct uses to start a
    // run.
    QCOMPARE(QKeySequence::mnemonic(control<QPushButton>("PushButton2")->text()),
             QKeySequence(Qt::ALT | Qt::Key_S));

    // No letter serves two controls anywhere in the window, labels of fields included.
    QHash<QKeySequence, QString> owners;
    // A label counts only when it has a buddy, since that is the control its mnemonic moves to.
    // Other widgets give their caption or nothing, and QKeySequence::mnemonic returns an empty
    // sequence for text without a mark.
    for (QWidget* widget : m_window->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(widget);
        const QString text = label && label->buddy() ? label->text() : captionOf(widget);
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            continue;
        // On a clash, both texts are named in the failure message.
        QVERIFY2(!owners.contains(key),
                 qPrintable(text + QStringLiteral(" and ") + owners.value(key)));
        owners.insert(key, text);
    }
}

// An empty focused or shown cell leaves that part of the row unchecked.
void TestKeyboard::mnemonicsAct_data() {
    QTest::addColumn<QString>("before"); // the control that has the focus first
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused"); // where the focus goes, if it moves
    QTest::addColumn<QString>("shown");   // the message the act shows, if any
    // With the list empty, starting answers with the "No files added." message; only its start is
    // matched.
    QTest::newRow("Alt+S starts stamping") << "PushButton7" << int(Qt::Key_S) << ""
                                           << "No files added.";
    QTest::newRow("Alt+H shows the help") << "PushButton7" << int(Qt::Key_H) << ""
                                          << "Getting started:";
    QTest::newRow("Alt+X: the stamp text") << "PushButton7" << int(Qt::Key_X) << "Text5"
                                           << "";
    QTest::newRow("Alt+D: the stamp kind") << "PushButton7" << int(Qt::Key_D) << "Combo6"
                                           << "";
    // A frame's mnemonic names its caption's control, not the one last used in the frame.
    QTest::newRow("Alt+D after Help had the focus") << "PushButton11" << int(Qt::Key_D) << "Combo6"
                                                    << "";
    QTest::newRow("Alt+M: the location") << "PushButton7" << int(Qt::Key_M) << "Combo2"
                                         << "";
    // Alt+U and Alt+R reach the two save options themselves, not whichever one of the group is
    // checked.
    QTest::newRow("Alt+U: beside the original") << "PushButton7" << int(Qt::Key_U) << "Option9"
                                                << "";
    QTest::newRow("Alt+R: into this folder") << "PushButton7" << int(Qt::Key_R) << "Option8"
                                             << "";
    // Alt+O names the Save Option frame and lands on the folder field here;
    // saveOptionMnemonicBesideTheSource covers the other save choice.
    QTest::newRow("Alt+O: the folder field") << "PushButton7" << int(Qt::Key_O) << "Text1"
                                             << "";
    QTest::newRow("Alt+O after the browse button had the focus")
        << "PushButton4" << int(Qt::Key_O) << "Text1"
        << "";
    QTest::newRow("Alt+Y: the font") << "PushButton7" << int(Qt::Key_Y) << "PushButton6"
                                     << "";
    QTest::newRow("Alt+N: the font colour") << "PushButton7" << int(Qt::Key_N) << "PushButton10"
                                            << "";
    QTest::newRow("Alt+B: the chosen background") << "PushButton5" << int(Qt::Key_B) << "Option1"
                                                  << "";
    QTest::newRow("Alt+P: milliseconds") << "PushButton7" << int(Qt::Key_P) << "Check1"
                                         << "";
}

void TestKeyboard::mnemonicsAct() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, focused);
    QFETCH(QString, shown);
    m_window->findChild<QWidget*>(before)->setFocus();
    // The key is sent to the window itself; setting the focus first checks that the result does
    // not depend on where the focus was.
    QTest::keyClick(m_window, Qt::Key(key), Qt::AltModifier);
    if (!focused.isEmpty())
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
    if (!shown.isEmpty()) {
        QTRY_COMPARE(m_fixture->dialogs.shown.size(), 1);
        QVERIFY(m_fixture->dialogs.shown[0].text.startsWith(shown));
    }
}

void TestKeyboard::saveOptionMnemonicBesideTheSource() {
    // With the folder field off, the chosen option is what "Save Option" names.
    control<QRadioButton>("Option9")->click();
    control<QPushButton>("PushButton7")->setFocus();
    // With the default settings, Alt+O goes to Text1 (see mnemonicsAct); with Option9 chosen, it
    // goes to Option9 instead.
    QTest::keyClick(m_window, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Option9"));
}

void TestKeyboard::returnOnTheListPreviewsThatEntry() {
    m_window->queue().videoList().AddEntries({QStringLiteral("/v/one.mp4"),
                                              QStringLiteral("/v/two.mp4"),
                                              QStringLiteral("/v/three.mp4")});
    auto* list = control<QAbstractItemView>("ListView1");
    list->setFocus();
    // Row 0 becomes the current row and the only selected one.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    QCOMPARE(m_window->queue().videoList().count(), 3);
    // Ctrl moves the current entry without selecting it; Return makes it the preview's.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    // Two Ctrl+Down presses make row 2 current while the selection stays on row 0.
    QCOMPARE(list->currentIndex().row(), 2);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list->selectionModel()->selectedRows().first().row(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(list->selectionModel()->selectedRows().first().row(), 2);
    QVERIFY(list->hasFocus());
    // Return neither removes the entry nor shows a message.
    QCOMPARE(m_window->queue().videoList().count(), 3);
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

void TestKeyboard::escCancelsAQuestionOfTwoAnswers() {
    // The real box, as "Stamp All Again / Only the Rest" shows it: Esc answers neither.
    QtDialogs dialogs(m_window);
    QTimer press;
    // askBetweenOrCancel blocks in the box's own event loop, so the key has to come from a timer;
    // every 50 ms, Esc is sent to whatever modal widget is open.
    connect(&press, &QTimer::timeout, m_window, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    press.start(50);
    // A box that Esc leaves open is answered after a while, so the test fails, not hangs.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, m_window, [&press] {
        press.stop();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->buttons().constFirst()->click();
    });
    deadline.start(5000);
    const std::optional<bool> answer = dialogs.askBetweenOrCancel(
        QStringLiteral("Orvelle"), QStringLiteral("Stamp them again, or only the rest?"),
        QStringLiteral("Stamp &All Again"), QStringLiteral("Only the &Rest"));
    // No value means the question was cancelled rather than answered with either choice.
    QVERIFY(!answer.has_value());
}

void TestKeyboard::escWhenIdleChangesNothing() {
    m_window->queue().videoList().AddEntries(
        {QStringLiteral("/v/one.mp4"), QStringLiteral("/v/two.mp4")});
    const QString text = control<QPlainTextEdit>("Text5")->toPlainText();
    // Esc is tried on an editor, a combo box, a line edit, the list and the start button. Each
    // time it must leave the window open, both entries listed and no batch running.
    for (const char* name : {"Text5", "Combo6", "Text1", "ListView1", "PushButton2"}) {
        QWidget* focused = m_window->findChild<QWidget*>(QLatin1String(name));
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY2(m_window->isVisible(), name);
        QCOMPARE(m_window->queue().videoList().count(), 2);
        QVERIFY(!m_window->run().batchRun().isRunning());
    }
    QCOMPARE(control<QPlainTextEdit>("Text5")->toPlainText(), text);
    // The start button still shows its idle caption.
    QCOMPARE(control<QPushButton>("PushButton2")->text(), QStringLiteral("&Start Stamping"));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    QVERIFY(m_fixture->dialogs.questions.isEmpty());
}

void TestKeyboard::returnPressesTheFocusedButton() {
    // autoDefault on each push button makes Return and Enter click whichever of them has the
    // focus.
    for (QPushButton* button : m_window->findChildren<QPushButton*>())
        QVERIFY2(button->autoDefault(), qPrintable(button->objectName()));
    auto* help = control<QPushButton>("PushButton11");
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Return);
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    auto* start = control<QPushButton>("PushButton2");
    start->setFocus();
    // Key_Enter is the keypad key and clicks the same way; with no files listed, starting shows
    // "No files added."
    QTest::keyClick(start, Qt::Key_Enter);
    QCOMPARE(m_fixture->dialogs.texts().last(), QStringLiteral("No files added."));
}

void TestKeyboard::focusIsVisible() {
    // Each control looks different with the focus than without it, once the keyboard is in
    // use (as after a Tab).
    m_window->setAttribute(Qt::WA_KeyboardFocusChange);
    auto* elsewhere = control<QPushButton>("PushButton7");
    for (QWidget* widget : controlsOf(*m_window)) {
        // A control that is off (a further stamp's choice while none is selected) takes no
        // focus.
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || widget == elsewhere)
            continue;
        elsewhere->setFocus();
        const QImage without = widget->grab().toImage();
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        const QImage with = widget->grab().toImage();
        // The two grabbed pictures must differ in at least one pixel.
        QVERIFY2(with != without, qPrintable(widget->objectName()));
    }
}

void TestKeyboard::everyControlIsNamedAndExplained() {
    for (QWidget* widget : controlsOf(*m_window)) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
        // The accessible name must not carry the mnemonic mark '&', and every control needs a tool
        // tip as well.
        QVERIFY2(!accessible->text(QAccessible::Name).contains(QLatin1Char('&')),
                 qPrintable(widget->objectName()));
        QVERIFY2(!widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
    }
}

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
