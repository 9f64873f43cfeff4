/*
 * Checks, against real measurements in the DejaVu Sans font, that FittedFontSize keeps a size that
 * fits and otherwise picks the largest size that fits. It also checks that a running clock
 * reserves room for its widest possible text. initTestCase resolves the font file once into m_font
 * and fails early if it cannot be measured, because every later check measures with it.
 */
#include "engine/RunningClock.h"
#include "engine/StampFit.h"
#include "platform/FontLocator.h"
#include "platform/TextMeasure.h"

#include <QTest>

using namespace orvelle;

class TestStampFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void largestSizeThatFits_data();
    void largestSizeThatFits();
    void clockCountsAtItsWidest();

private:
    QString m_font;
};

void TestStampFit::initTestCase() {
    m_font = FontFileFor(QStringLiteral("DejaVu Sans"));
    QVERIFY(MeasureText(m_font, QStringLiteral("W"), 24));
}

void TestStampFit::largestSizeThatFits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("fits");
    QTest::newRow("fits") << QStringLiteral("2026-12-13") << 24 << QSize(640, 360) << true;
    QTest::newRow("too wide") << QStringLiteral("clip_2 portrait 2026-12-13 14:03:22") << 77
                              << QSize(1080, 1920) << false;
    QTest::newRow("far too wide") << QString(200, QLatin1Char('M')) << 24 << QSize(360, 640)
                                  << false;
    QTest::newRow("too tall") << QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh") << 48 << QSize(640, 120)
                              << false;
}

void TestStampFit::largestSizeThatFits() {
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QSize, frame);
    QFETCH(bool, fits);
    // Measures the text at a given size and checks both its width and its height against the
    // frame.
    const auto inside = [&](int at) {
        const TextExtent extent = *MeasureText(m_font, text, at);
        return extent.width <= frame.width() && extent.height() <= frame.height();
    };
    const int fitted = FittedFontSize(text, m_font, size, frame);
    // A size that fits must come back unchanged. A shrunk size must fit, while one point larger
    // must not.
    QCOMPARE(fitted == size, fits);
    QVERIFY(inside(fitted));
    if (!fits)
        QVERIFY2(!inside(fitted + 1), qPrintable(QString::number(fitted)));
}

void TestStampFit::clockCountsAtItsWidest() {
    // An hour into a clip of two hours the numbers keep their width; the frame's number grows.
    QList<ClockPiece> pieces = timePieces(QStringLiteral("HH:mm:ss.zzz"), true);
    pieces.append({ClockPiece::Text, QStringLiteral(" #"), 1, false});
    pieces.append({ClockPiece::Frame, {}, 1, false});
    // With a two-hour length the widest text is all zeros with seven frame digits. Nine clock
    // digits plus seven frame digits give the 16 digits that WithWidestDigits replaces.
    const RunningClock clock(pieces, QLocale::c(), {}, qint64(2) * 3600 * 1000);
    QCOMPARE(clock.widestTexts(), QStringList{QStringLiteral("00:00:00.000 #0000000")});
    const QString widest = WithWidestDigits(clock.widestTexts().first(), m_font);
    QCOMPARE(widest.count(WidestDigit(m_font)), 16);
    // No digit repeated 16 times at size 40 may measure wider than the chosen widest digit
    // repeated the same way.
    for (char digit = '0'; digit <= '9'; ++digit)
        QVERIFY(MeasureText(m_font, QString(16, QLatin1Char(digit)), 40)->width <=
                MeasureText(m_font, QString(16, WidestDigit(m_font)), 40)->width);
}

QTEST_GUILESS_MAIN(TestStampFit)
#include "TestStampFit.moc"
