/*
 * Recognises SVG files by their first bytes, says why one cannot be drawn, and draws one into a
 * PNG picture cached by file, modification time and size. SvgAsPicture holds one process-wide
 * mutex over the cache lookup, the drawing and the save, so concurrent calls with the same key
 * draw it once. The pictures live in a temporary folder that is removed when the static cache is
 * destroyed at exit.
 */
#include "platform/SvgPicture.h"

#include "platform/Failure.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace orvelle {

namespace {

// Enough of the start of a file for its XML declaration, comments and doctype.
constexpr qint64 kHeadRead = 4096;

// Fonts are there only when the application object is a QGuiApplication; a plain QCoreApplication,
// or none, has none.
bool hasFonts() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The drawings drawn so far by file, its time and the size, and the folder that holds them.
struct DrawnDrawings {
    QMutex lock;
    QTemporaryDir folder;
    // Maps each cache key to the path of its PNG file.
    QHash<QString, QString> files;
};

DrawnDrawings& drawn() {
    // A function-local static is made once, thread-safely, on first use, so the folder is created
    // only when a drawing is first needed.
    static DrawnDrawings drawings;
    return drawings;
}

QString problemOf(const QSvgRenderer& drawing, const QString& path) {
    if (!drawing.isValid())
        return QStringLiteral("the SVG drawing %1 cannot be read").arg(path);
    if (drawing.defaultSize().isEmpty())
        return QStringLiteral("the SVG drawing %1 has no size").arg(path);
    return {};
}

} // namespace

bool IsSvgFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kHeadRead).trimmed();
    // A UTF-8 byte order mark may come before the first '<'; white space was trimmed from the head
    // first.
    const bool markup = head.startsWith("<") || head.startsWith("\xef\xbb\xbf<");
    // Only an "<svg" within the first 4096 bytes counts.
    return markup && head.contains("<svg");
}

QString SvgProblem(const QString& path) {
    return problemOf(QSvgRenderer(path), path);
}

QSize SvgSize(const QString& path) {
    return QSvgRenderer(path).defaultSize();
}

QString SvgAsPicture(const QString& path, const QSize& size) {
    // Drawing text without them ends the program.
    if (!hasFonts())
        throw Failure(QStringLiteral("the SVG drawing %1 cannot be drawn without the fonts of a "
                                     "QGuiApplication")
                          .arg(path));
    const QFileInfo source(path);
    // The modification time in the key makes an edited file draw anew; its old picture stays in
    // the folder.
    const QString key = QStringLiteral("%1|%2|%3x%4")
                            .arg(source.absoluteFilePath())
                            .arg(source.lastModified().toMSecsSinceEpoch())
                            .arg(size.width())
                            .arg(size.height());
    DrawnDrawings& drawings = drawn();
    const QMutexLocker locked(&drawings.lock);
    if (const auto found = drawings.files.constFind(key); found != drawings.files.cend())
        return *found;
    if (!drawings.folder.isValid())
        throw Failure(QStringLiteral("no folder to draw the SVG drawing %1 into: %2")
                          .arg(path, drawings.folder.errorString()));
    QSvgRenderer drawing(path);
    if (const QString problem = problemOf(drawing, path); !problem.isEmpty())
        throw Failure(problem);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The painter must be destroyed, ending its painting, before the picture is saved, which
        // is why it sits in its own block.
        QPainter painter(&picture);
        // render fills the whole picture, so a size of another shape than SvgSize stretches the
        // drawing.
        drawing.render(&painter);
    }
    // The SHA-1 of the key gives the same file name for the same key, free of the path's own
    // characters.
    const QString file = drawings.folder.filePath(
        QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex()) +
        QStringLiteral(".png"));
    if (!picture.save(file, "PNG"))
        throw Failure(
            QStringLiteral("the SVG drawing %1 could not be drawn into %2").arg(path, file));
    // Only a saved picture is cached, so a failed drawing is tried again on the next call.
    drawings.files.insert(key, file);
    return file;
}

} // namespace orvelle
