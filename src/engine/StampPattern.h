#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// The fields a pattern of one's own can hold, in braces.
enum class PatternField {
    Name,    // the file's name
    Stem,    // the name without its extension
    Path,    // the full path
    Folder,  // the folder the file is in
    Created, // the file's times
    Modified,
    Accessed,
    Now,      // when the file is processed
    Recorded, // the running date and time from the recording's start
    Elapsed,  // the running time since the first frame
    Frame,    // the running frame number, from 0
    Duration, // how long the video runs
};

// One piece of a pattern: literal text, or a field with its format (after a colon).
struct PatternPart {
    QString text;
    std::optional<PatternField> field;
    std::optional<QString> format;

    bool operator==(const PatternPart& other) const {
        return text == other.text && field == other.field && format == other.format;
    }
};

// A pattern read: its parts, or why it cannot be drawn and where (in characters).
struct ParsedPattern {
    QList<PatternPart> parts;
    QString problem;
    qsizetype problemAt = 0;
    qsizetype problemLength = 0;

    bool ok() const { return problem.isEmpty(); }
};

// Literal text with fields in braces, "{name}" or "{modified:dd/MM/yyyy}" (Qt's date-time
// codes; letters that are no code belong in single quotes); "{{" and "}}" are braces.
ParsedPattern parseStampPattern(const QString& pattern);

// The field names as they are written in braces, in the order of `PatternField`.
const QStringList& patternFieldNames();

// Whether the field changes from frame to frame.
bool isRunningField(PatternField field);

} // namespace orvelle
