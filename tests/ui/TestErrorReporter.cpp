/*
 * Tests the error path that ends in front of the user. errorReportText builds the message, and
 * MessageBoxErrorReporter shows it as a warning box titled "Application Error". GuardedProcedure
 * runs numbered steps, reports the line and message of any step that throws, and goes on with the
 * next step. The scripted and recording helpers take the place of real dialogs, so each shown
 * report can be read back.
 */
#include "platform/GuardedProcedure.h"
#include "support/RecordingErrorReporter.h"
#include "support/ScriptedDialogs.h"
#include "ui/MessageBoxErrorReporter.h"

#include <QTest>

using namespace orvelle;

class TestErrorReporter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messageText();
    void shownAsApplicationError();
    void guardedProcedureReportsAndGoesOn();
};

void TestErrorReporter::messageText() {
    QCOMPARE(errorReportText(QStringLiteral("File not found"),
                             QStringLiteral("in Vantrel2021/08/31.Form1.StampCombo "), 6,
                             QStringLiteral("help@example.org")),
             QStringLiteral("File not found\r\nin Vantrel2021/08/31.Form1.StampCombo at line 6\r\r"
                            "Please email screenshot of this message to help@example.org"));
}

void TestErrorReporter::shownAsApplicationError() {
    test::ScriptedDialogs dialogs;
    MessageBoxErrorReporter reporter(dialogs);
    reporter.report(QStringLiteral("in Vantrel2021/08/31.Form1.Form_Load "), 75,
                    QStringLiteral("Bad value"));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Application Error"));
    QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(dialogs.shown[0].text,
             errorReportText(QStringLiteral("Bad value"),
                             QStringLiteral("in Vantrel2021/08/31.Form1.Form_Load "), 75,
                             supportEmailAddress()));
    // Both sides of the comparison above call supportEmailAddress, so an empty address would still
    // pass there; this check catches it.
    QVERIFY(!supportEmailAddress().isEmpty());
}

void TestErrorReporter::guardedProcedureReportsAndGoesOn() {
    test::RecordingErrorReporter reporter;
    GuardedProcedure procedure(reporter,
                               QStringLiteral("in Vantrel2021/08/31.Form1.PushButton2_Click "));
    QStringList ran;
    QVERIFY(procedure.step(10, [&] { ran << QStringLiteral("10"); }));
    QVERIFY(!procedure.step(12, [&] { throw Failure(QStringLiteral("first")); }));
    // A std::runtime_error is caught just like Failure, and its message becomes the report's
    // description.
    QVERIFY(!procedure.step(14, [&] { throw std::runtime_error("second"); }));
    procedure.step(16, [&] { ran << QStringLiteral("16"); });
    QCOMPARE(ran, (QStringList{QStringLiteral("10"), QStringLiteral("16")}));
    QCOMPARE(reporter.lines(), (QList<int>{12, 14}));
    QCOMPARE(reporter.reports[0].description, QStringLiteral("first"));
    QCOMPARE(reporter.reports[1].description, QStringLiteral("second"));
    QCOMPARE(reporter.reports[1].location,
             QStringLiteral("in Vantrel2021/08/31.Form1.PushButton2_Click "));
}

QTEST_MAIN(TestErrorReporter)
#include "TestErrorReporter.moc"
