/*
 * Chooses each result's path in two phases. First every queued source is registered with
 * addSource, which records its identity, its path key and a claim on its expected output. Then
 * pick is called once per entry: it tries names until isFree accepts one, and marks that name
 * taken.
 */
#include "engine/OutputPicker.h"

#include "engine/OutputPath.h"
#include "platform/MediaInspector.h"

#include <QDir>
#include <QFileInfo>

namespace orvelle {

namespace {

// One text per directory entry: the folder as the file system resolves it (links
// followed), then the name.
QString entryKey(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // A folder that does not exist has no canonical path, so its cleaned path stands in, e.g.
    // "/v/a/../out" gives "/v/out".
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(folder) : canonical) + QLatin1Char('/') +
           info.fileName();
}

} // namespace

OutputPicker::OutputPicker(std::function<bool(const QString&)> isEarlierResult)
    : m_isEarlierResult(std::move(isEarlierResult)) {
    if (!m_isEarlierResult)
        m_isEarlierResult = [](const QString& path) { return InspectMedia(path).isResult; };
}

void OutputPicker::addSource(quint64 entry, const QString& source, const QString& expectedOutput) {
    if (const auto identity = FileIdentityOf(source))
        m_sourceFiles.insert(*identity);
    m_sourcePaths.insert(entryKey(source));
    const QString expected = entryKey(expectedOutput);
    // On duplicates the first entry keeps the claim.
    if (!m_expectedBy.contains(expected))
        m_expectedBy.insert(expected, entry);
}

bool OutputPicker::isQueuedSource(const QString& path) const {
    if (m_sourcePaths.contains(entryKey(path)))
        return true;
    const auto identity = FileIdentityOf(path);
    // Identity catches a source spelled another way, such as through a link.
    return identity && m_sourceFiles.contains(*identity);
}

bool OutputPicker::isFree(quint64 entry, const QString& path) const {
    const QString key = entryKey(path);
    if (m_taken.contains(key) || isQueuedSource(path))
        return false;
    const auto expectedBy = m_expectedBy.constFind(key);
    if (expectedBy != m_expectedBy.constEnd() && *expectedBy != entry)
        return false;
    const QFileInfo info(path);
    // A folder or other non-file under the name is never replaced, and a file only when it
    // is an earlier result.
    return !info.exists() || (info.isFile() && m_isEarlierResult(path));
}

QString OutputPicker::pick(quint64 entry, const QString& expected, const QString& joined) {
    QString chosen = expected;
    // Number 1 gives NAME_Stamped, 2 gives NAME_Stamped_2, and so on.
    for (int number = 1; !isFree(entry, chosen); ++number)
        chosen = StampedPathOf(joined, number);
    m_taken.insert(entryKey(chosen));
    const auto reserved = m_expectedBy.find(entryKey(expected));
    // Only this entry's own claim is dropped; another entry's claim stays.
    if (reserved != m_expectedBy.end() && *reserved == entry)
        m_expectedBy.erase(reserved);
    return chosen;
}

} // namespace orvelle
