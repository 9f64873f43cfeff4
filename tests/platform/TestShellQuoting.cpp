/*
 * Checks that ShellCommandLine and ShellQuoted give lines that a plain POSIX sh turns back into
 * the exact original words, and that words needing no quoting come out unchanged. The data-driven
 * test builds a printf command from each word, runs it with /bin/sh -c and compares the bytes
 * printed. The second test pins exact quoted spellings.
 */
#include "platform/ShellQuoting.h"

#include <QProcess>
#include <QTest>

using namespace orvelle;

// Every line goes through the plain POSIX sh of the system (dash on Debian), which has
// none of bash's extra quoting forms.
class TestShellQuoting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shGivesBackTheWord_data();
    void shGivesBackTheWord();
    void plainWordsStayReadable();
};

// Rows cover the empty word, a lone quote, shell metacharacters, backslashes, percent signs, line
// breaks inside and at the ends, control bytes, non-ASCII and a C1 control. Each must survive
// quoting byte for byte.
void TestShellQuoting::shGivesBackTheWord_data() {
    QTest::addColumn<QString>("word");
    QTest::newRow("plain") << "clip.mp4";
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << "my holiday clip.mp4";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("only a quote") << "'";
    QTest::newRow("shell syntax") << "$HOME `id` $(id) ; & | < > * ? [a] ~ # ! { }";
    QTest::newRow("backslashes") << "\\ \\\\ \\n";
    // The word is a printf argument consumed by %s, not the format, so its percent signs must
    // print literally.
    QTest::newRow("percent for printf") << "100% %s %%";
    QTest::newRow("line break inside") << "first\nsecond";
    QTest::newRow("line breaks at the ends") << "\n\nmiddle\n\n";
    QTest::newRow("only a line break") << "\n";
    QTest::newRow("tab carriage return escape delete") << "a\tb\rc\x1b[31md\x7f";
    QTest::newRow("non-ASCII") << QStringLiteral("Grüße 東京 ✓");
    QTest::newRow("C1 control") << QStringLiteral("next\u0085line");
    QTest::newRow("assignment-like") << "a=b";
}

void TestShellQuoting::shGivesBackTheWord() {
    QFETCH(QString, word);
    // printf reuses "[%s]" for each extra argument, so the word given twice prints as
    // "[word][word]".
    const QString line =
        ShellCommandLine({QStringLiteral("printf"), {QStringLiteral("[%s]"), word, word}});
    // The quoted line must hold no literal line break, carriage return or control character, so
    // quoting has to express them some other way.
    QVERIFY2(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')),
             qPrintable(line));
    for (const QChar c : line)
        QVERIFY2(c.category() != QChar::Other_Control, qPrintable(line));
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(sh.exitCode(), 0);
    // Two words each time: the one that ends a line must not eat the next.
    QCOMPARE(sh.readAllStandardOutput(), "[" + word.toUtf8() + "][" + word.toUtf8() + "]");
}

void TestShellQuoting::plainWordsStayReadable() {
    QCOMPARE(ShellCommandLine({QStringLiteral("/usr/bin/ffmpeg"),
                               {QStringLiteral("-i"), QStringLiteral("/v/clip.mp4"),
                                QStringLiteral("-q:v"), QStringLiteral("1")}}),
             QStringLiteral("/usr/bin/ffmpeg -i /v/clip.mp4 -q:v 1"));
    QCOMPARE(ShellQuoted(QStringLiteral("a b")), QStringLiteral("'a b'"));
    // Inside single quotes, a quote is written as close quote, backslash-quote, reopen, so it's
    // becomes 'it'\''s'.
    QCOMPARE(ShellQuoted(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
}

QTEST_GUILESS_MAIN(TestShellQuoting)
#include "TestShellQuoting.moc"
