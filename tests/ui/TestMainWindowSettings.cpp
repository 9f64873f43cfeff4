/*
 * Drives the main window through a fixture to check how its choices are read from the settings
 * store, shown in the controls, written back on each change and restored after a reopen. Most
 * tests follow the same order: build a `WindowFixture`, optionally seed keys with `WriteSetting`,
 * call `reopen()`, act on named controls or the window's parts, then compare the controls,
 * `f.setting(key)` and `readOptions()`. Dialogs are scripted by the fixture: values placed in
 * `nextFont`, `nextColor`, `nextFolder` or `nextFiles` answer the next chooser, and every message
 * box lands in `dialogs.shown`. A few tests call free functions such as `isPlaceholderAddress`,
 * `helpText` and `applicationTitleFor` directly.
 */
#include "engine/StampTextResolver.h"
#include "platform/ErrorReporter.h"
#include "settings/SettingsKeys.h"
#include "support/WindowFixture.h"
#include "ui/ApplicationTitle.h"
#include "ui/ColorSwatch.h"
#include "ui/HelpText.h"
#include "ui/StampPreview.h"
#include "ui/stamps/StampsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <unistd.h>

using namespace orvelle;

namespace {

// The restored state in one line, so a table row can say what it expects.
QString summary(test::WindowFixture& f) {
    // Builds one line from the restored controls. Booleans are printed as 0 or 1, and `box` is 2
    // when `Option2` is checked and 1 otherwise. The font prints its family and integer point
    // size.
    const QFont font = f.control<QPlainTextEdit>("Text5")->font();
    // Field order matters. Table rows in `storedValuesRestore_data` build their expectation by
    // replacing substrings of `kDefaults`, so every replacement must match this exact spacing.
    return QStringLiteral(
               "pos=%1 kind=%2 back=%3 color=%4 box=%5 ms=%6 o8=%7 o9=%8 frame6=%9 font=%10 %11")
        .arg(f.control<QComboBox>("Combo2")->currentText())
        .arg(f.control<QComboBox>("Combo6")->currentIndex())
        .arg(f.control<ColorSwatch>("Picture1")->color())
        .arg(f.control<ColorSwatch>("Picture2")->color())
        .arg(f.control<QRadioButton>("Option2")->isChecked() ? 2 : 1)
        .arg(int(f.control<QCheckBox>("Check1")->isChecked()))
        .arg(int(f.control<QRadioButton>("Option8")->isChecked()))
        .arg(int(f.control<QRadioButton>("Option9")->isChecked()))
        .arg(int(f.control<QFrame>("Frame6")->isEnabled()))
        .arg(font.family())
        .arg(font.pointSize());
}

// The `summary` of a window opened on an empty store. Colours are stored integers: 255 is the text
// colour that `emptyStoreOpensWithDefaults` checks as red, and 0 is the box colour.
const QString kDefaults = QStringLiteral(
    "pos=Lower-right kind=0 back=0 color=255 box=1 ms=0 o8=1 o9=0 frame6=1 font=Arial 24");

} // namespace

// Qt Test runs each private slot as a test. A slot ending in `_data` fills the table for the slot
// of the same name.
class TestMainWindowSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyStoreOpensWithDefaults();
    void defaultOutputFolderIsTheDesktopTheSystemNames();
    void storedValuesRestore_data();
    void storedValuesRestore();
    void choicesSurviveRestart();
    void saveOptionClicksWriteBothKeys();
    void qualityIsSavedAndReachesTheRun();
    void backgroundOptionClicks();
    void fontChooser();
    void fontChooserCancelAndStoredStyle();
    void colorChoosers();
    void outputFolderChooser_data();
    void outputFolderChooser();
    void outputFolderChooserCancel();
    void helpNote();
    void placeholderAddresses_data();
    void placeholderAddresses();
    void hoverPointer();
    void skinBesideTheProgram();
    void unwritableSettingsAreSaidOnce();
    void ownTextAndPatternComeBack();
    void theRunsTextIsNoChoice();
    void sizeAndClockCorrectionSurviveRestart();
    void missingSavedFontIsSaidOnce_data();
    void missingSavedFontIsSaidOnce();
    void patternProblemIsMarkedAndRefused();
    void textMadeForEachFileFollowsTheSelection();
    void applicationTitle_data();
    void applicationTitle();
    void furtherStampsSurviveRestart();
    void furtherTextStampIsEditedInTheChoices();
    void switchingStampsKeepsWhatEachHolds();
};

// On a fresh store the window must show every default at once and raise no message box.
void TestMainWindowSettings::emptyStoreOpensWithDefaults() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    QCOMPARE(summary(f), kDefaults);
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvelle"));
    QCOMPARE(window.applicationTitle(), QStringLiteral("Orvelle"));
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(),
             QStringLiteral("Your text goes here"));
    // The stamp text colour is 255 in `kDefaults` and appears as red here. This pins the integer
    // layout: red lies in the lowest byte.
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->palette().color(QPalette::Text), QColor(Qt::red));
    // The default output folder is the platform desktop with a trailing slash added.
    QCOMPARE(f.control<QLineEdit>("Text1")->text(),
             QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
                 QStringLiteral("/"));
    // The position list offers 9 entries and the stamp-kind list offers 20. Later tests use kind
    // indices 0, 1, 4, 14, 18 and 19 within that range.
    QCOMPARE(f.control<QComboBox>("Combo2")->count(), 9);
    QCOMPARE(f.control<QComboBox>("Combo6")->count(), 20);
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(!window.windowIcon().isNull());
}

void TestMainWindowSettings::defaultOutputFolderIsTheDesktopTheSystemNames() {
    // xdg-user-dirs names the desktop in the user's language, wherever the user put it.
    QTemporaryDir config;
    // A folder name that differs from the usual English one, so the test can only pass if the
    // window reads the user-dirs file.
    const QString desktop = config.filePath(QStringLiteral("Schreibtisch"));
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(desktop).toUtf8());
    dirs.close();
    // The old value is saved first. `isNull` tells an unset variable apart from an empty one, so
    // either state can be restored afterwards.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // The variable must be set before `reopen()`, because that is when the window asks for the
    // desktop location.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    test::WindowFixture f;
    f.reopen();
    // Restoring the variable right after the window opens keeps other tests from seeing the
    // temporary config. The window has already taken its folder by then.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    // The folder named in the file gets the same trailing slash as the default path.
    QCOMPARE(f.control<QLineEdit>("Text1")->text(), desktop + QStringLiteral("/"));
}

void TestMainWindowSettings::storedValuesRestore_data() {
    // A flat list of key and value pairs. `storedValuesRestore` walks it two at a time.
    QTest::addColumn<QStringList>("stored"); // key, value, key, value, ...
    // The line numbers each error report must carry, in the order the reports appear.
    QTest::addColumn<QList<int>>("reportedLines");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, QStringList stored, QList<int> lines, QString expected) {
        QTest::newRow(name) << stored << lines << expected;
    };
    // 10.5 rounds to 10, halves going to the even neighbour. The 11.5 row below rounds to 12, so
    // this is not plain rounding down.
    row("font size 10.5 halves to even", {keys::FontSize, QStringLiteral("10.5")}, {},
        QString(kDefaults).replace(QStringLiteral("Arial 24"), QStringLiteral("Arial 10")));
    row("font size 11.5", {keys::FontSize, QStringLiteral("11.5")}, {},
        QString(kDefaults).replace(QStringLiteral("Arial 24"), QStringLiteral("Arial 12")));
    // The stored words "True" and "False" are read back as the two save options.
    row("option words",
        {keys::SaveToChosenFolder, QStringLiteral("True"), keys::SaveBesideSource,
         QStringLiteral("False")},
        {}, kDefaults);
    row("folder of original file",
        {keys::SaveToChosenFolder, QStringLiteral("False"), keys::SaveBesideSource,
         QStringLiteral("True")},
        {},
        QString(kDefaults).replace(QStringLiteral("o8=1 o9=0 frame6=1"),
                                   QStringLiteral("o8=0 o9=1 frame6=0")));
    // When both options are stored false, neither radio button is checked and the output frame is
    // disabled. No error is reported.
    row("both options clear",
        {keys::SaveToChosenFolder, QStringLiteral("0"), keys::SaveBesideSource,
         QStringLiteral("0")},
        {},
        QString(kDefaults).replace(QStringLiteral("o8=1 o9=0 frame6=1"),
                                   QStringLiteral("o8=0 o9=0 frame6=0")));
    // Any stored background type other than 1 checks `Option2`, as the 7 row below shows.
    row("background type 2", {keys::BackgroundType, QStringLiteral("2")}, {},
        QString(kDefaults).replace(QStringLiteral("box=1"), QStringLiteral("box=2")));
    row("background type 7", {keys::BackgroundType, QStringLiteral("7")}, {},
        QString(kDefaults).replace(QStringLiteral("box=1"), QStringLiteral("box=2")));
    row("unknown position", {keys::Position, QStringLiteral("lower-right")}, {75},
        QString(kDefaults).replace(QStringLiteral("pos=Lower-right"), QStringLiteral("pos=")));
    row("unknown stamp kind", {keys::StampKind, QStringLiteral("Stamp nothing")}, {145},
        QString(kDefaults).replace(QStringLiteral("kind=0"), QStringLiteral("kind=-1")));
    // A stored kind name selects its entry by label: "Elapsed time" is index 18.
    row("a running kind", {keys::StampKind, QStringLiteral("Elapsed time")}, {},
        QString(kDefaults).replace(QStringLiteral("kind=0"), QStringLiteral("kind=18")));
    row("colour not a number",
        {keys::Backcolor, QStringLiteral("black"), keys::Color, QStringLiteral("16711680")}, {77},
        QString(kDefaults).replace(QStringLiteral("color=255"), QStringLiteral("color=16711680")));
    row("check box too large", {keys::ShowMilliseconds, QStringLiteral("70000")}, {91}, kDefaults);
    // A size that cannot be drawn is reported and the default size is used.
    row("font size not a number", {keys::FontSize, QStringLiteral("big")}, {107}, kDefaults);
    row("font size zero", {keys::FontSize, QStringLiteral("0")}, {107}, kDefaults);
    row("font size negative", {keys::FontSize, QStringLiteral("-3")}, {107}, kDefaults);
    // Reports come in the numbered order of the steps, whichever part's choice each is.
    row("faults in several choices",
        {keys::FontSize, QStringLiteral("big"), keys::ShowMilliseconds, QStringLiteral("70000"),
         keys::Position, QStringLiteral("nowhere"), keys::StampKind, QStringLiteral("none")},
        {75, 91, 107, 145},
        QString(kDefaults)
            .replace(QStringLiteral("pos=Lower-right"), QStringLiteral("pos="))
            .replace(QStringLiteral("kind=0"), QStringLiteral("kind=-1")));
    // Valid values for every summarised control. "Date Modified" selects index 8 and the box
    // colour becomes 65280.
    row("everything chosen",
        {keys::Position, QStringLiteral("Center"), keys::StampKind, QStringLiteral("Date Modified"),
         keys::Backcolor, QStringLiteral("65280"), keys::ShowMilliseconds, QStringLiteral("1"),
         keys::FontName, QStringLiteral("DejaVu Serif"), keys::FontSize, QStringLiteral("36")},
        {},
        QStringLiteral("pos=Center kind=8 back=65280 color=255 box=1 ms=1 o8=1 o9=0 frame6=1 "
                       "font=DejaVu Serif 36"));
}

// Seeds the store from the row, opens the window, compares `summary` with the expectation, then
// collects the line number from each error dialog.
void TestMainWindowSettings::storedValuesRestore() {
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, reportedLines);
    test::WindowFixture f;
    // `i + 1 < size` stops at the last complete pair, so a trailing key with no value is skipped.
    for (int i = 0; i + 1 < stored.size(); i += 2)
        f.settings().WriteSetting(stored[i], stored[i + 1]);
    f.reopen();
    QTEST(summary(f), "expected");
    QList<int> lines;
    for (const auto& shown : std::as_const(f.dialogs.shown)) {
        // Each report must carry the fixed title and the load routine's location text.
        QCOMPARE(shown.title, QStringLiteral("Application Error"));
        QVERIFY(
            shown.text.contains(QStringLiteral("in Vantrel2021/08/31.Form1.Form_Load at line ")));
        lines.append(shown.text.section(QStringLiteral("at line "), 1)
                         .section(QLatin1Char('\r'), 0, 0)
                         .toInt());
    }
    QCOMPARE(lines, reportedLines);
}

// Changes one of each kind of choice, then reopens and checks that all of them were stored.
void TestMainWindowSettings::choicesSurviveRestart() {
    test::WindowFixture f;
    f.reopen();
    f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Center-top"));
    f.control<QComboBox>("Combo6")->setCurrentIndex(14);
    f.control<QRadioButton>("Option2")->click();
    f.control<QCheckBox>("Check1")->click();
    f.control<QRadioButton>("Option9")->click();
    f.control<QLineEdit>("Text1")->setText(QStringLiteral("/srv/out"));
    f.control<QPlainTextEdit>("Text5")->setPlainText(QStringLiteral("my own text"));
    // The stamp text is written to the store the moment the box changes.
    QCOMPARE(f.setting(keys::StampText), QStringLiteral("my own text"));
    f.reopen();
    QCOMPARE(
        summary(f),
        QStringLiteral(
            "pos=Center-top kind=14 back=0 color=255 box=2 ms=1 o8=0 o9=1 frame6=0 font=Arial 24"));
    QCOMPARE(f.control<QLineEdit>("Text1")->text(), QStringLiteral("/srv/out"));
    // The stamp text box is written on every change but never brought back.
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(),
             QStringLiteral("Date and Time Modified"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

// One click writes both save keys, always with opposite values. It also disables the folder frame
// and the path field.
void TestMainWindowSettings::saveOptionClicksWriteBothKeys() {
    test::WindowFixture f;
    f.reopen();
    f.control<QRadioButton>("Option9")->click();
    QCOMPARE(f.setting(keys::SaveToChosenFolder), QStringLiteral("False"));
    QCOMPARE(f.setting(keys::SaveBesideSource), QStringLiteral("True"));
    QVERIFY(!f.control<QFrame>("Frame6")->isEnabled());
    QVERIFY(!f.control<QLineEdit>("Text1")->isEnabled());
    f.control<QRadioButton>("Option8")->click();
    QCOMPARE(f.setting(keys::SaveToChosenFolder), QStringLiteral("True"));
    QCOMPARE(f.setting(keys::SaveBesideSource), QStringLiteral("False"));
    QVERIFY(f.control<QLineEdit>("Text1")->isEnabled());
}

void TestMainWindowSettings::qualityIsSavedAndReachesTheRun() {
    test::WindowFixture f;
    f.reopen();
    auto* quality = f.control<QComboBox>("QualityBox");
    // The default quality is `LikeSource`, but that default is never written at start: `f.setting`
    // returns "<absent>" for a missing key.
    QCOMPARE(quality->currentIndex(), int(StampOptions::LikeSource));
    // Opening the window stores nothing of its own.
    QCOMPARE(f.setting(keys::Quality), QStringLiteral("<absent>"));
    quality->setCurrentIndex(StampOptions::Best);
    // Quality is stored as a lowercase word, not as the combo index, and the next `readOptions()`
    // reflects it at once.
    QCOMPARE(f.setting(keys::Quality), QStringLiteral("best"));
    QCOMPARE(f.window().readOptions().Quality, int(StampOptions::Best));
    f.reopen();
    QCOMPARE(f.control<QComboBox>("QualityBox")->currentIndex(), int(StampOptions::Best));
    // The restored combo must carry a non-empty tooltip.
    QCOMPARE(f.control<QComboBox>("QualityBox")->toolTip().isEmpty(), false);
    f.control<QComboBox>("QualityBox")->setCurrentIndex(StampOptions::Smaller);
    QCOMPARE(f.setting(keys::Quality), QStringLiteral("smaller"));
}

// `Option2` stores "2" and `Option1` stores "1". The box colour swatch stays at its default of 0.
void TestMainWindowSettings::backgroundOptionClicks() {
    test::WindowFixture f;
    f.reopen();
    f.control<QRadioButton>("Option2")->click();
    QCOMPARE(f.setting(keys::BackgroundType), QStringLiteral("2"));
    QCOMPARE(f.control<ColorSwatch>("Picture1")->color(), 0u);
    f.control<QRadioButton>("Option1")->click();
    QCOMPARE(f.setting(keys::BackgroundType), QStringLiteral("1"));
}

void TestMainWindowSettings::fontChooser() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(10.5);
    chosen.setBold(true);
    // The scripted dialog answers the next font request with a bold serif at 10.5 points.
    f.dialogs.nextFont = chosen;
    window.look().fontClicked();
    QCOMPARE(f.setting(keys::FontName), QStringLiteral("DejaVu Serif"));
    // The fractional size is stored as "10.5" exactly, without rounding.
    QCOMPARE(f.setting(keys::FontSize), QStringLiteral("10.5"));
    const QFont shown = f.control<QPlainTextEdit>("Text5")->font();
    QCOMPARE(shown.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(shown.pointSizeF(), 10.5);
    // The shown font drops bold and keeps the red text colour. Only face and size are applied.
    QVERIFY(!shown.bold());
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->palette().color(QPalette::Text), QColor(Qt::red));
    window.look().fontClicked(); // cancelled: opens on the stored face, size rounded halves to even
    // `fontsOffered` records the start font of each dialog, so index 1 is the one offered on the
    // second, unanswered click.
    QCOMPARE(f.dialogs.fontsOffered.size(), 2);
    QCOMPARE(f.dialogs.fontsOffered[1].family(), QStringLiteral("DejaVu Serif"));
    // The stored 10.5 is offered as 10, and `readOptions().FontSize` is also 10. This is the same
    // rounding as the table row.
    QCOMPARE(f.dialogs.fontsOffered[1].pointSize(), 10);
    QVERIFY(!f.dialogs.fontsOffered[1].bold());
    QCOMPARE(window.readOptions().FontSize, 10);
}

void TestMainWindowSettings::fontChooserCancelAndStoredStyle() {
    test::WindowFixture f;
    // Bold is seeded with lowercase "true" and italic with "True". Only italic shows up in the
    // offered font.
    f.settings().WriteSetting(keys::FontBold, QStringLiteral("true"));
    f.settings().WriteSetting(keys::FontItalic, QStringLiteral("True"));
    MainWindow& window = f.reopen();
    window.look().fontClicked();
    QCOMPARE(f.dialogs.fontsOffered.size(), 1);
    QCOMPARE(f.dialogs.fontsOffered[0].family(), QStringLiteral("Arial"));
    QCOMPARE(f.dialogs.fontsOffered[0].pointSize(), 24);
    QVERIFY(!f.dialogs.fontsOffered[0].bold());
    QVERIFY(f.dialogs.fontsOffered[0].italic());
    // A cancelled dialog still writes the face and size it was opened with, here the defaults
    // Arial and 24.
    QCOMPARE(f.setting(keys::FontName), QStringLiteral("Arial"));
    QCOMPARE(f.setting(keys::FontSize), QStringLiteral("24"));
    QCOMPARE(summary(f), kDefaults);
}

void TestMainWindowSettings::colorChoosers() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // Picking pure blue for the text colour is stored as 16711680, with blue in the third byte.
    // That is the reverse of a red, green, blue hex order.
    f.dialogs.nextColor = QColor(0, 0, 255);
    window.look().fontColorClicked();
    QCOMPARE(f.control<ColorSwatch>("Picture2")->color(), 16711680u);
    QCOMPARE(f.setting(keys::Color), QStringLiteral("16711680"));
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->palette().color(QPalette::Text),
             QColor(0, 0, 255));
    // The colour dialog starts from the current text colour, which is red before this choice.
    QCOMPARE(f.dialogs.colorsOffered.last(), QColor(255, 0, 0));

    // No colour is scripted for this call, so the dialog is cancelled. The box colour stays 0, yet
    // the key is written as "0".
    window.look().boxColorClicked(); // cancelled
    QCOMPARE(f.control<ColorSwatch>("Picture1")->color(), 0u);
    QCOMPARE(f.setting(keys::Backcolor), QStringLiteral("0"));
    f.dialogs.nextColor = QColor(255, 255, 255);
    window.look().boxColorClicked();
    // White is stored as 16777215. Choosing a box colour leaves the background type Transparent
    // and the text colour 16711680.
    QCOMPARE(f.setting(keys::Backcolor), QStringLiteral("16777215"));
    QCOMPARE(window.readOptions().BackgroundType, int(StampOptions::Transparent));
    QCOMPARE(window.readOptions().BoxColor, 16777215u);
    QCOMPARE(f.control<ColorSwatch>("Picture2")->color(), 16711680u);
}

void TestMainWindowSettings::outputFolderChooser_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    // A normal folder is shown and stored with a trailing slash. The root is already "/" and gets
    // no second one.
    QTest::newRow("folder") << "/home/u/Videos"
                            << "/home/u/Videos/";
    QTest::newRow("root") << "/"
                          << "/";
}

void TestMainWindowSettings::outputFolderChooser() {
    QFETCH(QString, chosen);
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // The chooser opens in the output folder first, then in the one chosen last; in the home
    // folder when neither exists.
    const QTemporaryDir output;
    // A real temporary folder, so the first dialog must start there.
    f.control<QLineEdit>("Text1")->setText(output.path());
    f.dialogs.nextFolder = chosen;
    window.saving().outputFolderClicked();
    QTEST(f.control<QLineEdit>("Text1")->text(), "shown");
    QTEST(f.setting(keys::OutputFolder), "shown");
    // `LastFolderDot` keeps the chosen path as returned, without the added slash.
    QCOMPARE(f.setting(keys::LastFolderDot), chosen);
    window.saving().outputFolderClicked();
    // The second dialog starts at the last chosen folder only if it exists on disk. Otherwise it
    // starts in the home folder, which is likely for the made-up path.
    QCOMPARE(f.dialogs.folderStarts,
             (QStringList{output.path(), QFileInfo(chosen).isDir() ? chosen : QDir::homePath()}));
}

// With no folder scripted the dialog is cancelled. The path field is unchanged and no last folder
// is stored.
void TestMainWindowSettings::outputFolderChooserCancel() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    const QString before = f.control<QLineEdit>("Text1")->text();
    window.saving().outputFolderClicked();
    QCOMPARE(f.control<QLineEdit>("Text1")->text(), before);
    QCOMPARE(f.setting(keys::LastFolderDot), QStringLiteral("<absent>"));
}

void TestMainWindowSettings::helpNote() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    window.stampText().helpClicked();
    // The help text is one information box with no icon.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Orvelle"));
    QCOMPARE(f.dialogs.shown[0].icon, Dialogs::Icon::None);
    const QString note = f.dialogs.shown[0].text;
    // Every kind the list offers, by its name, with an example.
    const auto* kinds = f.control<QComboBox>("Combo6");
    // Every entry of the kind list must appear quoted in the note. The line holding it must also
    // contain "e.g.".
    for (int i = 0; i < kinds->count(); ++i) {
        const QString quoted = QLatin1Char('"') + kinds->itemText(i) + QLatin1Char('"');
        QVERIFY2(note.contains(quoted), qPrintable(quoted));
        // Lines in the note end in CRLF. The line is taken from the CRLF before the first
        // occurrence of the quoted name up to the CRLF after it.
        const int line = int(note.lastIndexOf(QStringLiteral("\r\n"), note.indexOf(quoted)));
        const int lineEnd = int(note.indexOf(QStringLiteral("\r\n"), note.indexOf(quoted)));
        QVERIFY2(note.mid(line, lineEnd - line).contains(QStringLiteral("e.g.")),
                 qPrintable(quoted));
    }
    // Fixed phrases and key names the note must mention: the output suffix, what is kept, the
    // shortcuts, clock correction and the pattern syntax with its brace escape.
    for (const char* told :
         {"_Stamped.mp4", "every audio and subtitle track, chapters and tags are kept",
          "\"Save results to this folder:\"", "Alt+S", "Delete", "Return", "Esc",
          "\"Clock correction\"", "{recorded:yyyy-MM-dd HH:mm:ss}", "{{ and }}"})
        QVERIFY2(note.contains(QString::fromUtf8(told)), told);
    // Running stamps work at any frame rate; nothing says otherwise.
    QVERIFY(note.contains(QStringLiteral("any frame rate")));
    QVERIFY(!note.contains(QStringLiteral("must be 25")));
    // The build's support page lies in a domain kept for examples: not shown as a real one.
    QVERIFY(isPlaceholderAddress(supportWebPage()));
    QVERIFY(!note.contains(QStringLiteral("example")));
    QVERIFY(!note.contains(QStringLiteral("contact")));
}

void TestMainWindowSettings::placeholderAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("placeholder");
    // A domain is a placeholder when it is the reserved example, invalid or test name, or when the
    // address is empty. A label merely ending in "example", as in the last row, is not.
    QTest::newRow("example TLD") << "https://kestrana.example/support" << true;
    QTest::newRow("example.com") << "http://www.example.com/help" << true;
    QTest::newRow("mail at example.org") << "support@example.org" << true;
    QTest::newRow("mail at .invalid") << "help@orvelle.invalid" << true;
    QTest::newRow("test TLD") << "https://orvelle.test/" << true;
    QTest::newRow("no address") << "" << true;
    QTest::newRow("a real page") << "https://kestrana.eu/support" << false;
    QTest::newRow("a real mail") << "support@kestrana.eu" << false;
    QTest::newRow("example inside a real name") << "https://myexample.com/" << false;
}

void TestMainWindowSettings::placeholderAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, placeholder);
    QCOMPARE(isPlaceholderAddress(address), placeholder);
    // A real page is offered as the place to ask questions.
    const QString help = helpText(address);
    QCOMPARE(help.contains(QStringLiteral("Questions? Please contact Team Kestrana at ") + address),
             !placeholder);
}

void TestMainWindowSettings::hoverPointer() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // One Enter event is reused. Hovering sets the cursor on the whole window, not on the control.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f.control<QPushButton>("PushButton10"), &enter);
    QCOMPARE(window.cursor().shape(), Qt::PointingHandCursor);
    QCoreApplication::sendEvent(f.control<QPlainTextEdit>("Text5"), &enter);
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    // While busy every hovered control shows the wait cursor. Busy is cleared again afterwards,
    // since the window outlives this check only inside the fixture.
    window.run().setBusy(true);
    QCoreApplication::sendEvent(f.control<QPushButton>("PushButton2"), &enter);
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    window.run().setBusy(false);
}

void TestMainWindowSettings::skinBesideTheProgram() {
    QTemporaryDir program;
    // The fixture is given a program folder. With no skin file there, the window has no style
    // sheet and no filled backgrounds.
    test::WindowFixture plain(test::SettingsFixtureOptions{program.path()});
    plain.reopen();
    QVERIFY(!plain.control<QRadioButton>("Option1")->autoFillBackground());
    QVERIFY(plain.window().styleSheet().isEmpty());

    QDir(program.path()).mkdir(QStringLiteral("x"));
    // The skin is read from `x/o.cjs` under the program folder. Its text becomes the window style
    // sheet, and radio buttons then fill their backgrounds.
    QFile skin(program.filePath(QStringLiteral("x/o.cjs")));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.write("QPushButton { font-weight: bold; }");
    skin.close();
    test::WindowFixture skinned(test::SettingsFixtureOptions{program.path()});
    MainWindow& window = skinned.reopen();
    QVERIFY(window.styleSheet().contains(QStringLiteral("font-weight: bold")));
    QVERIFY(skinned.control<QRadioButton>("Option1")->autoFillBackground());
    QVERIFY(skinned.dialogs.shown.isEmpty());
}

void TestMainWindowSettings::unwritableSettingsAreSaidOnce() {
    // Only the root branch spawns a child. The child runs as the given user and group ids with
    // groups cleared, and reaches the non-root branch below.
    if (::geteuid() == 0) {
        // A folder without write permission stops only an unprivileged user: this test runs
        // again, by itself, as nobody.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv is needed to run as an unprivileged user");
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(setpriv,
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("unwritableSettingsAreSaidOnce")});
        QVERIFY(child.waitForFinished(60000));
        // The child's merged output is the failure message, so a failing child shows its own log.
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
        return;
    }
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kestrana"));
    QVERIFY(QDir().mkdir(folder));
    // With read and execute only, the store cannot create its ini file inside the folder.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    SettingsStore settings(folder + QStringLiteral("/Kestrana.ini"));
    test::ScriptedDialogs dialogs;
    {
        // The window is built directly instead of through the fixture, so it uses this store and
        // these dialogs.
        MainWindow window(settings, dialogs);
        // Said once start-up is done, not in the middle of it.
        QVERIFY(dialogs.shown.isEmpty());
        // `QTRY_COMPARE` spins the event loop until the warning arrives, so the warning is posted
        // after the constructor returns.
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::Warning);
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Your choices cannot be saved: the settings file %1 cannot be "
                                "written. They stay in effect until the program is closed.")
                     .arg(folder + QStringLiteral("/Kestrana.ini")));
        // Later changes fail to write too, but the `qWait` and the count of 1 show the warning is
        // not repeated.
        window.findChild<QComboBox*>(QStringLiteral("Combo2"))->setCurrentIndex(0);
        window.findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        QTest::qWait(50);
        QCOMPARE(dialogs.shown.size(), 1);
        // The choices stay for this session.
        QCOMPARE(settings.ReadSetting(keys::Position), QStringLiteral("Upper-left"));
    }
    // Write permission is restored so the temporary folder can delete itself.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestMainWindowSettings::ownTextAndPatternComeBack() {
    test::WindowFixture f;
    f.reopen();
    auto* kind = f.control<QComboBox>("Combo6");
    auto* text = f.control<QPlainTextEdit>("Text5");
    // Kind 0 holds the user's own text, kind 4 shows "Filename" and kind 19 holds the user's
    // pattern. Each of the two editable kinds keeps its own text while the user switches between
    // them.
    kind->setCurrentIndex(0);
    QCOMPARE(text->toPlainText(), QStringLiteral("Your text goes here"));
    text->setPlainText(QStringLiteral("CAM 2 north"));
    kind->setCurrentIndex(4);
    QCOMPARE(text->toPlainText(), QStringLiteral("Filename"));
    kind->setCurrentIndex(19);
    QCOMPARE(text->toPlainText(), QStringLiteral("{stem} {recorded:yyyy-MM-dd HH:mm:ss}"));
    text->setPlainText(QStringLiteral("{name}\n{modified:dd/MM/yyyy}"));
    kind->setCurrentIndex(0);
    QCOMPARE(text->toPlainText(), QStringLiteral("CAM 2 north"));
    kind->setCurrentIndex(19);
    QCOMPARE(text->toPlainText(), QStringLiteral("{name}\n{modified:dd/MM/yyyy}"));
    // The kind is stored by its label, not its index.
    QCOMPARE(f.setting(keys::StampKind), QStringLiteral("Your own pattern"));
    // And after a restart, each with its kind.
    f.reopen();
    // After a restart the pattern kind comes back with its pattern, and kind 0 still yields its
    // own text.
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(),
             QStringLiteral("{name}\n{modified:dd/MM/yyyy}"));
    f.control<QComboBox>("Combo6")->setCurrentIndex(0);
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(), QStringLiteral("CAM 2 north"));
}

void TestMainWindowSettings::theRunsTextIsNoChoice() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // `kPatternKind` selects the pattern kind, the one index 19 selects in other tests.
    f.control<QComboBox>("Combo6")->setCurrentIndex(kPatternKind);
    auto* text = f.control<QPlainTextEdit>("Text5");
    const QString pattern = QStringLiteral("{stem} {size}");
    text->setPlainText(pattern);
    // The box shows what the run burns into a file, which is the run's, not the user's.
    window.run().showStampText(QStringLiteral("holiday 12 MB"));
    QCOMPARE(text->toPlainText(), QStringLiteral("holiday 12 MB"));
    QCOMPARE(f.setting(keys::StampText), pattern);
    QCOMPARE(f.setting(keys::OwnPattern), pattern);
    QVERIFY(text->extraSelections().isEmpty());
    window.run().showStampText(pattern);
    // What the user types is theirs again.
    text->setPlainText(QStringLiteral("{stem}"));
    QCOMPARE(f.setting(keys::StampText), QStringLiteral("{stem}"));
    QCOMPARE(f.setting(keys::OwnPattern), QStringLiteral("{stem}"));
}

void TestMainWindowSettings::sizeAndClockCorrectionSurviveRestart() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // Size in points is the default, so `FontSizePercent` reads 0.0 until the percent option is
    // chosen.
    QVERIFY(f.control<QRadioButton>("SizePoints")->isChecked());
    QCOMPARE(window.readOptions().FontSizePercent, 0.0);
    QCOMPARE(window.readOptions().ClockCorrectionSeconds, qint64(0));
    f.control<QRadioButton>("SizePercent")->click();
    f.control<QDoubleSpinBox>("SizePercentBox")->setValue(4.5);
    auto* clock = f.control<QLineEdit>("ClockCorrection");
    // One day and two hours, negative: 26 × 3600 = 93600 seconds back.
    clock->setText(QStringLiteral("-1:02:00:00"));
    // Not yet a correction: the last good one stays.
    clock->setText(QStringLiteral("+1:00"));
    QCOMPARE(f.setting(keys::ClockCorrection), QStringLiteral("-1:02:00:00"));
    QCOMPARE(window.readOptions().ClockCorrectionSeconds, qint64(-26 * 3600));

    MainWindow& again = f.reopen();
    QVERIFY(f.control<QRadioButton>("SizePercent")->isChecked());
    QCOMPARE(f.control<QDoubleSpinBox>("SizePercentBox")->value(), 4.5);
    QCOMPARE(f.control<QLineEdit>("ClockCorrection")->text(), QStringLiteral("-1:02:00:00"));
    const StampOptions options = again.readOptions();
    QCOMPARE(options.FontSizePercent, 4.5);
    QCOMPARE(options.ClockCorrectionSeconds, qint64(-26 * 3600));
    f.control<QRadioButton>("SizePoints")->click();
    // Going back to points makes `FontSizePercent` 0.0 and stores `SizeInPercent` as "0". The
    // typed 4.5 is not offered.
    QCOMPARE(again.readOptions().FontSizePercent, 0.0);
    QCOMPARE(f.setting(keys::SizeInPercent), QStringLiteral("0"));
}

void TestMainWindowSettings::missingSavedFontIsSaidOnce_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("told");
    QTest::newRow("gone") << QStringLiteral("No Such Font 123") << true;
    QTest::newRow("installed") << QStringLiteral("DejaVu Sans") << false;
    // What a cancelled font dialog stores.
    QTest::newRow("the default") << QStringLiteral("Arial") << false;
    // Answered with Liberation Serif, drawn to the same measure.
    QTest::newRow("metric stand-in") << QStringLiteral("Times New Roman") << false;
}

void TestMainWindowSettings::missingSavedFontIsSaidOnce() {
    QFETCH(QString, face);
    QFETCH(bool, told);
    test::WindowFixture f;
    f.settings().WriteSetting(keys::FontName, face);
    MainWindow& window = f.reopen();
    // The window is shown and then waited on, because the missing-font notice appears only after
    // the window is exposed and the event loop has run.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    const QString said = QStringLiteral("The font \"%1\" chosen last time is not installed; the "
                                        "stamp is drawn in \"")
                             .arg(face);
    QCOMPARE(f.dialogs.shown.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(f.dialogs.shown[0].text.startsWith(said), qPrintable(f.dialogs.shown[0].text));
    auto* button = f.control<QPushButton>("PushButton6");
    // The caption never widens the column: the stand-in is named in the tooltip.
    QCOMPARE(button->text(), QStringLiteral("Change &Font"));
    // The tooltip names the missing face only when a notice was given.
    QCOMPARE(button->toolTip().contains(face + QStringLiteral(" is not installed")), told);

    // The next start says nothing again.
    f.dialogs.shown.clear();
    f.reopen();
    QTest::qWait(50);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestMainWindowSettings::textMadeForEachFileFollowsTheSelection() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* text = f.control<QPlainTextEdit>("Text5");
    QVERIFY(!text->isReadOnly());
    // Two queued files. The first becomes the current entry, so the file-name kind shows
    // "first.mp4".
    window.queue().videoList().AddEntries(
        {QStringLiteral("/videos/first.mp4"), QStringLiteral("/videos/second.mp4")});
    f.control<QComboBox>("Combo6")->setCurrentIndex(4); // the file's name
    QCOMPARE(text->toPlainText(), QStringLiteral("first.mp4"));
    // Kinds that make their text from the file make the box read-only. Kind 0 makes it editable
    // again.
    QVERIFY(text->isReadOnly());
    auto* list = f.control<QTreeView>("ListView1");
    // Moving the list selection to row 1 updates the shown text to that file's name.
    list->setCurrentIndex(window.queue().videoList().index(1));
    QCOMPARE(text->toPlainText(), QStringLiteral("second.mp4"));
    // One's own text is typed again.
    f.control<QComboBox>("Combo6")->setCurrentIndex(0);
    QVERIFY(!text->isReadOnly());
}

void TestMainWindowSettings::patternProblemIsMarkedAndRefused() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    window.queue().videoList().AddEntry(clip);
    // Saving beside the source puts any output in the temporary folder. An empty folder therefore
    // proves that nothing was written.
    f.control<QRadioButton>("Option9")->click();
    f.control<QComboBox>("Combo6")->setCurrentIndex(19);
    auto* text = f.control<QPlainTextEdit>("Text5");
    text->setPlainText(QStringLiteral("CAM {camera}"));
    // The unknown field is marked in the box as one extra selection covering exactly `{camera}`.
    const QList<QTextEdit::ExtraSelection> marks = text->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].cursor.selectedText(), QStringLiteral("{camera}"));
    auto* preview = window.findChild<StampPreview*>(QStringLiteral("StampPreview"));
    // The preview updates asynchronously, so this waits for the error text to appear.
    QTRY_VERIFY(preview->text().contains(QStringLiteral("{camera} is no field")));
    // Starting a run with a bad pattern shows one message and processes nothing.
    window.run().startStampingClicked();
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY2(f.dialogs.shown[0].text.startsWith(
                 QStringLiteral("The pattern cannot be drawn: {camera} is no field")),
             qPrintable(f.dialogs.shown[0].text));
    QVERIFY(QDir(dir.path()).isEmpty());
    // Doubled braces escape the field, so the same word no longer counts as a problem.
    text->setPlainText(QStringLiteral("CAM {{camera}}"));
    QVERIFY(text->extraSelections().isEmpty());
}

void TestMainWindowSettings::applicationTitle_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    // One word stays as it is, and three words lose the last one. With five 10-letter and 5-letter
    // words only the first three remain, and no trailing space is left.
    QTest::newRow("one word") << "Orvelle"
                              << "Orvelle";
    QTest::newRow("three words") << "Orvelle Video Stamper"
                                 << "Orvelle Video";
    QTest::newRow("long") << QString(QStringLiteral("Abcdefghij ").repeated(4) +
                                     QStringLiteral("Klmno"))
                          << QString(QStringLiteral("Abcdefghij ").repeated(3).trimmed());
}

void TestMainWindowSettings::applicationTitle() {
    QFETCH(QString, name);
    QTEST(applicationTitleFor(name), "title");
}

// Expands to `main`. The slots defined below are still run, because the class declares them all
// above.
QTEST_MAIN(TestMainWindowSettings)
void TestMainWindowSettings::furtherStampsSurviveRestart() {
    QTemporaryDir pictures;
    const QString logo = pictures.filePath(QStringLiteral("logo.png"));
    {
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A few bytes are enough, since only the file's path is stored and checked.
        file.write("\x89PNG\r\n\x1a\n");
    }
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // A store of today: one stamp, and no trace of further ones once they are all removed.
    QCOMPARE(window.stamps().rowCount(), 1);
    f.control<QPushButton>("AddTextStampButton")->click();
    f.control<QPushButton>("RemoveStampButton")->click();
    {
        QFile ini(f.settingsFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("Further"));
    }

    f.control<QPushButton>("AddTextStampButton")->click();
    f.control<QPlainTextEdit>("Text5")->setPlainText(QStringLiteral("CAM 2"));
    f.control<QComboBox>("Combo2")->setCurrentText(QStringLiteral("Upper-left"));
    f.dialogs.nextFiles = {logo};
    f.control<QPushButton>("AddPictureButton")->click();
    // The size and opacity boxes act on the selected stamp, which is the picture just added.
    window.stamps().sizeBox()->setValue(12);
    window.stamps().opacityBox()->setValue(70);
    // Kept so the restored text stamp's font can be compared with the one it had before the
    // restart.
    const QList<FurtherStamp> saved = window.readOptions().FurtherStamps;

    MainWindow& again = f.reopen();
    const QList<FurtherStamp> restored = again.readOptions().FurtherStamps;
    // Further stamps come back in the order they were added, text first and then picture. The list
    // shows three rows with the first stamp.
    QCOMPARE(restored.size(), 2);
    QCOMPARE(restored[0].kind, FurtherStamp::Text);
    QCOMPARE(restored[0].text.StampText, QStringLiteral("CAM 2"));
    QCOMPARE(restored[0].text.Position, QStringLiteral("Upper-left"));
    QCOMPARE(restored[0].text.FontName, saved[0].text.FontName);
    QCOMPARE(restored[1].picture.File, logo);
    QCOMPARE(restored[1].picture.SizePercent, 12.0);
    QCOMPARE(restored[1].picture.OpacityPercent, 70);
    QCOMPARE(again.stamps().rowCount(), 3);
    QVERIFY(f.dialogs.texts().isEmpty());
    // The first stamp keeps today's keys; a further stamp's place is its own.
    QCOMPARE(f.setting(keys::Position), QStringLiteral("Lower-right"));

    // A picture gone at start is said once, and its stamp draws nothing until one is chosen.
    QVERIFY(QFile::remove(logo));
    MainWindow& gone = f.reopen();
    // One notice names the missing picture. The stamp is kept with an empty file path.
    QCOMPARE(f.dialogs.texts().size(), 1);
    QVERIFY(f.dialogs.texts().first().contains(logo));
    QCOMPARE(gone.readOptions().FurtherStamps.size(), 2);
    QVERIFY(gone.readOptions().FurtherStamps[1].picture.File.isEmpty());
}

void TestMainWindowSettings::furtherTextStampIsEditedInTheChoices() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    // The first stamp's keys, read as a list so a single comparison shows whether editing a
    // further stamp touched any of them.
    const QStringList firstKeys = {
        keys::StampText,      keys::StampKind, keys::OwnText,        keys::Position,
        keys::FontName,       keys::FontSize,  keys::SizeInPercent,  keys::SizePercent,
        keys::Color,          keys::Backcolor, keys::BackgroundType, keys::ShowMilliseconds,
        keys::ClockCorrection};
    const auto firstSettings = [&] {
        QStringList values;
        for (const QString& key : firstKeys)
            values.append(f.setting(key));
        return values;
    };
    const QStringList storedBefore = firstSettings();
    const StampOptions before = window.readOptions();
    auto* text = f.control<QPlainTextEdit>("Text5");
    auto* place = f.control<QComboBox>("Combo2");
    auto* milliseconds = f.control<QCheckBox>("Check1");
    auto* correction = f.control<QLineEdit>("ClockCorrection");
    auto* percent = f.control<QDoubleSpinBox>("SizePercentBox");

    // A new text stamp becomes row 1 and is selected. It starts with "Your text" at "Upper-left",
    // in the first stamp's font family.
    f.control<QPushButton>("AddTextStampButton")->click();
    // The frames show the new stamp: its own text and place, in the first stamp's look.
    QCOMPARE(window.stamps().selectedRow(), 1);
    QCOMPARE(text->toPlainText(), QStringLiteral("Your text"));
    QCOMPARE(place->currentText(), QStringLiteral("Upper-left"));
    QCOMPARE(text->font().family(), before.FontName);

    text->setPlainText(QStringLiteral("CAM 2"));
    place->setCurrentText(QStringLiteral("Center"));
    f.dialogs.nextFont = QFont(QStringLiteral("DejaVu Serif"), 30);
    // `PushButton6` opens the font chooser, `PushButton10` the text colour chooser and
    // `PushButton5` the box colour chooser, all answered by the scripted values.
    f.control<QPushButton>("PushButton6")->click();
    f.control<QRadioButton>("SizePercent")->setChecked(true);
    percent->setValue(7.5);
    f.dialogs.nextColor = QColor(Qt::yellow);
    f.control<QPushButton>("PushButton10")->click();
    f.control<QRadioButton>("Option2")->setChecked(true);
    f.dialogs.nextColor = QColor(0, 0, 128);
    f.control<QPushButton>("PushButton5")->click();
    milliseconds->setChecked(!before.ShowMilliseconds);
    correction->setText(QStringLiteral("+1:00:00"));

    TextStamp expected;
    expected.StampText = QStringLiteral("CAM 2");
    expected.StampKind = 0;
    expected.Position = QStringLiteral("Center");
    expected.FontName = QStringLiteral("DejaVu Serif");
    expected.FontSize = 30;
    expected.FontSizePercent = 7.5;
    // `colorValue` builds the stored integer for yellow and navy, so the expectation does not
    // depend on the byte order written out here.
    expected.FontColor = colorValue(255, 255, 0);
    expected.BackgroundType = TextStamp::SolidBox;
    expected.BoxColor = colorValue(0, 0, 128);
    expected.ShowMilliseconds = !before.ShowMilliseconds;
    // "+1:00:00" is one hour, 3600 seconds.
    expected.ClockCorrectionSeconds = 3600;
    QVERIFY(window.readOptions().FurtherStamps.first().text == expected);
    // The first stamp and its settings are untouched.
    QVERIFY(static_cast<const TextStamp&>(window.readOptions()) == before);
    QCOMPARE(firstSettings(), storedBefore);

    // Selected again, each stamp shows its own choices.
    window.stamps().select(0);
    QCOMPARE(text->toPlainText(), before.StampText);
    QCOMPARE(place->currentText(), before.Position);
    QCOMPARE(milliseconds->isChecked(), before.ShowMilliseconds);
    // The first stamp never had a correction typed, so its field is empty.
    QCOMPARE(correction->text(), QString());
    QCOMPARE(text->font().family(), before.FontName);
    QCOMPARE(firstSettings(), storedBefore);
    window.stamps().select(1);
    QCOMPARE(text->toPlainText(), QStringLiteral("CAM 2"));
    QCOMPARE(percent->value(), 7.5);
    // The further stamp's correction comes back normalised with a two-digit hour.
    QCOMPARE(correction->text(), QStringLiteral("+01:00:00"));

    // A picture has a place among these choices and nothing else.
    QTemporaryDir pictures;
    const QString logo = pictures.filePath(QStringLiteral("logo.png"));
    {
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n");
    }
    f.dialogs.nextFiles = {logo};
    f.control<QPushButton>("AddPictureButton")->click();
    // With a picture selected, the text box and the `Frame3` group are disabled. The position list
    // stays enabled and writes to the picture's own entry.
    QVERIFY(!text->isEnabled());
    QVERIFY(!f.control<QGroupBox>("Frame3")->isEnabled());
    QVERIFY(place->isEnabled());
    place->setCurrentText(QStringLiteral("Lower-left"));
    QCOMPARE(window.readOptions().FurtherStamps.last().picture.Position,
             QStringLiteral("Lower-left"));
    QVERIFY(window.readOptions().FurtherStamps.first().text == expected);
    QCOMPARE(firstSettings(), storedBefore);

    MainWindow& again = f.reopen();
    // After a restart both the further text stamp and the first stamp still equal their expected
    // values.
    QVERIFY(again.readOptions().FurtherStamps.first().text == expected);
    QVERIFY(static_cast<const TextStamp&>(again.readOptions()) == before);
}

void TestMainWindowSettings::switchingStampsKeepsWhatEachHolds() {
    test::WindowFixture f;
    MainWindow& window = f.reopen();
    auto* text = f.control<QPlainTextEdit>("Text5");
    auto* kinds = f.control<QComboBox>("Combo6");
    auto* percentOption = f.control<QRadioButton>("SizePercent");
    auto* percent = f.control<QDoubleSpinBox>("SizePercentBox");
    auto* correction = f.control<QLineEdit>("ClockCorrection");
    QVERIFY(!percentOption->isChecked());
    // The first stamp's percent value is read while it is sized in points, so the later checks can
    // show it is kept apart from the further stamp's 17.5.
    const double firstShare = percent->value();
    // A correction that is none yet, typed for the first stamp.
    correction->setText(QStringLiteral("+1:xx"));

    f.control<QPushButton>("AddTextStampButton")->click();
    text->setPlainText(QStringLiteral("CAM 2"));
    percentOption->setChecked(true);
    percent->setValue(17.5);
    // A kind that makes its text, then the first stamp and back.
    kinds->setCurrentIndex(1);
    window.stamps().select(0);

    // The first stamp, sized in points, shows its own share, and takes it when sized so.
    QCOMPARE(percent->value(), firstShare);
    QCOMPARE(correction->text(), QStringLiteral("+1:xx"));
    percentOption->setChecked(true);
    QCOMPARE(window.readOptions().FontSizePercent, firstShare);
    // `reopen()` returns the new window. The percent share stays the first stamp's value after a
    // restart as well.
    QCOMPARE(f.reopen().readOptions().FontSizePercent, firstShare);

    // The further stamp's own text comes back with its kind, in a new window too.
    MainWindow& again = f.window();
    again.stamps().select(1);
    QCOMPARE(f.control<QComboBox>("Combo6")->currentIndex(), 1);
    f.control<QComboBox>("Combo6")->setCurrentIndex(0);
    QCOMPARE(f.control<QPlainTextEdit>("Text5")->toPlainText(), QStringLiteral("CAM 2"));
    QCOMPARE(again.readOptions().FurtherStamps.first().text.StampText, QStringLiteral("CAM 2"));
    // The further stamp kept both its text and its 17.5 percent share through the restart.
    QCOMPARE(again.readOptions().FurtherStamps.first().text.FontSizePercent, 17.5);
}

#include "TestMainWindowSettings.moc"
