/*
 * Reads the frame rate from the encoder's text description of an input by taking the number before
 * " tbr" on each line. A line that cannot be read throws inside its guarded step, is reported
 * there and is skipped. The last line read wins, and the result is clamped to at least 24, with 25
 * when nothing was read.
 */
#include "engine/FrameRateProbe.h"

#include "platform/Failure.h"
#include "platform/GuardedProcedure.h"
#include "platform/MediaInspector.h"
#include "platform/Rounding.h"

#include <QRegularExpression>

#include <optional>

namespace orvelle {

namespace {

const QString kLocation = errorLocation("Video", "GetFrameRateOfVideo");
constexpr int kReadLine = 5;

// The leading decimal number of a text (digits with an optional point); 0 when there is none.
double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[0-9]*(\\.[0-9]*)?"));
    return number.match(text).captured(0).toDouble();
}

QString rateOfLine(const QString& line, int tbr) {
    // Walks back from the character before " tbr" to the preceding space or comma: in ", 30 tbr"
    // the text between is " 30".
    int start = tbr - 1;
    while (start >= 0 && line[start] != QLatin1Char(' ') && line[start] != QLatin1Char(','))
        --start;
    if (start < 0)
        throw Failure(QStringLiteral("No number before \"tbr\" in: %1").arg(line));
    const QString number = line.mid(start, tbr - start).trimmed();
    // A number such as "29.97" rounds to "30", and 24.5 rounds half to even, to "24". Text with no
    // leading digits reads as 0.
    return QString::number(roundHalfEven(leadingNumber(number)));
}

} // namespace

QString ParseFrameRate(const QString& description, ErrorReporter& reporter) {
    GuardedProcedure procedure(reporter, kLocation);
    std::optional<QString> kept;
    const QStringList lines = description.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        const int tbr = line.indexOf(QStringLiteral(" tbr"));
        if (tbr < 0)
            continue;
        procedure.step(kReadLine, [&] { kept = rateOfLine(line, tbr); });
    }
    bool isNumber = false;
    // With nothing kept, isNumber stays false, which selects the fallback.
    const long long rate = kept ? kept->toLongLong(&isNumber) : 0;
    if (!isNumber)
        return QStringLiteral("25");
    // A rate read as 0 or 15 is raised to "24".
    return rate < 24 ? QStringLiteral("24") : QString::number(rate);
}

QString GetFrameRateOfVideo(const MediaFacts& source, ErrorReporter& reporter) {
    return ParseFrameRate(source.description, reporter);
}

} // namespace orvelle
