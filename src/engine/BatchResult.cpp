/*
 * Builds the end-of-run text: "Done." followed by up to three sections (failures, renamed results,
 * stream notes). Each section appears only when its list has entries. Each is headed by a singular
 * line or a counted plural line, and each is cut after twenty items.
 */
#include "engine/BatchResult.h"

#include "platform/PathHelpers.h"

#include <QStringList>

namespace orvelle {

namespace {

constexpr int kListed = 20;

// A heading and one line per item, the list cut after kListed items.
QString listSection(const QString& one, const QString& many, const QStringList& lines) {
    if (lines.isEmpty())
        return {};
    // A section opens with a blank line; three failures give a heading of "3 files could not be
    // stamped:".
    QString section = QStringLiteral("\n\n") + (lines.size() == 1 ? one : many.arg(lines.size()));
    for (qsizetype i = 0; i < lines.size() && i < kListed; ++i)
        section += QLatin1Char('\n') + lines[i];
    // With 25 lines, 20 are listed and the tail reads "... and 5 more".
    if (lines.size() > kListed)
        section += QStringLiteral("\n... and %1 more").arg(lines.size() - kListed);
    return section;
}

// "NAME: reason", a line a file.
QStringList reasonLines(const QList<StampFailure>& entries) {
    QStringList lines;
    // Only the file name is kept here, while renamed results keep their full source and output
    // paths.
    for (const StampFailure& entry : entries)
        lines.append(FileNameOf(entry.source) + QStringLiteral(": ") + entry.reason);
    return lines;
}

} // namespace

QString DoneMessage(const BatchResult& result) {
    const QStringList failed = reasonLines(result.failures);
    QStringList renamed;
    for (const RenamedOutput& output : result.renamed)
        renamed.append(output.source + QStringLiteral(" -> ") + output.output);
    const QStringList notes = reasonLines(result.notes);
    return QStringLiteral("Done.") +
           listSection(QStringLiteral("1 file could not be stamped:"),
                       QStringLiteral("%1 files could not be stamped:"), failed) +
           listSection(QStringLiteral("1 file got another name, so that nothing was replaced:"),
                       QStringLiteral("%1 files got another name, so that nothing was replaced:"),
                       renamed) +
           listSection(QStringLiteral("1 stream could not be kept as it was:"),
                       QStringLiteral("%1 streams could not be kept as they were:"), notes);
}

} // namespace orvelle
