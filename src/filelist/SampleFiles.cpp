/*
 * Turns a list of sample file paths into a scrambled record and back, and picks from a record the
 * files worth adding to the list. BuildSampleList joins the folder's files and scrambles them;
 * SamplesToLoad unscrambles, splits and filters the result.
 */
#include "filelist/SampleFiles.h"

#include "filelist/FolderScan.h"
#include "filelist/VideoList.h"
#include "platform/FileOps.h"

namespace orvelle {

namespace {

// Adds or takes away the key byte by byte, the key repeating along the text, and keeps every
// result in 1-255. Example: 200 + 100 = 300, past 255, becomes 45; going back, 45 - 100 = -55
// becomes 200.
QByteArray shift(const QByteArray& bytes, const QByteArray& key, int direction) {
    QByteArray result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        int code = static_cast<unsigned char>(bytes[i]) +
                   direction * static_cast<unsigned char>(key[i % key.size()]);
        if (code > 255)
            code -= 255;
        else if (code < 1)
            code += 255;
        result[i] = static_cast<char>(code);
    }
    return result;
}

} // namespace

QString ScrambleText(const QString& text, const QString& key) {
    // Latin-1 holds one character per byte, so UnscrambleText gets the same bytes back with
    // toLatin1.
    return QString::fromLatin1(shift(text.toUtf8(), key.toUtf8(), +1));
}

QString UnscrambleText(const QString& scrambled, const QString& key) {
    return QString::fromUtf8(shift(scrambled.toLatin1(), key.toUtf8(), -1));
}

QString BuildSampleList(const QString& folder) {
    QStringList paths;
    for (const QString& name : ListFilesInFolder(folder, QStringLiteral("*")))
        paths.append(folder + QLatin1Char('/') + name);
    return ScrambleText(paths.join(QLatin1Char('|')), kSampleKey);
}

bool IsPathInList(const VideoList& list, const QString& path) {
    for (int i = 0; i < list.count(); ++i)
        if (list.pathAt(i) == path)
            return true;
    return false;
}

// A path is dropped when it is gone from disk, already listed, or repeated earlier in the record.
QStringList SamplesToLoad(const QString& record, const VideoList& list) {
    QStringList result;
    for (const QString& path :
         UnscrambleText(record, kSampleKey).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (FileExists(path) && !IsPathInList(list, path) && !result.contains(path))
            result.append(path);
    return result;
}

} // namespace orvelle
