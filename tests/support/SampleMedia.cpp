/*
 * Makes sample media files of named kinds in a folder, for tests that need varied real inputs.
 * Each encoded kind is a Recipe, a lavfi source plus extra ffmpeg options run through runEncoder.
 * "truncated" and "garbage" are made from bytes instead. sampleMediaKinds lists every name
 * makeSampleMedia accepts, so data-driven tests can loop over them. The last two functions capture
 * ffmpeg's description of an input and cut out its "Input #0" section.
 */
#include "support/SampleMedia.h"

#include "support/EncoderFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <utility>
#include <vector>

namespace orvelle::test {

namespace {

struct Recipe {
    const char* kind;
    const char* fileName;
    // The lavfi source and the output options.
    const char* source;
    // Placed after the input and frame options and before the output path.
    QStringList options;
};

const std::vector<Recipe>& recipes() {
    // Built once. Each source already carries its size and rate, and kind is matched exactly by
    // makeSampleMedia.
    static const std::vector<Recipe> list = {
        {"25", "r25.mp4", "testsrc=size=64x48:rate=25", {}},
        {"30000/1001", "ntsc.mp4", "testsrc=size=64x48:rate=30000/1001", {}},
        {"24000/1001", "film.mp4", "testsrc=size=64x48:rate=24000/1001", {}},
        {"50 interlaced",
         "interlaced.ts",
         "testsrc=size=64x48:rate=50",
         {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-flags"),
          QStringLiteral("+ildct+ilme"), QStringLiteral("-x264-params"),
          QStringLiteral("interlaced=1")}},
        {"120", "r120.mp4", "testsrc=size=64x48:rate=120", {}},
        {"variable rate",
         "variable.mp4",
         "testsrc=size=64x48:rate=30",
         {QStringLiteral("-vf"), QStringLiteral("select='lt(n\\,5)+not(mod(n\\,7))'"),
          QStringLiteral("-fps_mode"), QStringLiteral("vfr")}},
        {"mkv", "clip.mkv", "testsrc=size=64x48:rate=25", {}},
        {"avi", "clip.avi", "testsrc=size=64x48:rate=30", {}},
        {"mov", "clip.mov", "testsrc=size=64x48:rate=60", {}},
        {"webm",
         "clip.webm",
         "testsrc=size=64x48:rate=25",
         {QStringLiteral("-deadline"), QStringLiteral("realtime")}},
        {"no video", "sound.m4a", "sine=duration=0.5", {}},
    };
    return list;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open or a short write aborts the test run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(path));
}

} // namespace

QStringList sampleMediaKinds() {
    QStringList kinds;
    for (const Recipe& recipe : recipes())
        kinds.append(QString::fromLatin1(recipe.kind));
    // These two kinds come from bytes, not recipes.
    kinds << QStringLiteral("truncated") << QStringLiteral("garbage");
    return kinds;
}

QString makeSampleMedia(const QString& folder, const QString& kind) {
    const QDir dir(folder);
    if (kind == QStringLiteral("truncated")) {
        // Cut before the index at the end of the file, as an interrupted copy leaves it.
        const QString whole = makeSampleMedia(folder, QStringLiteral("25"));
        QFile file(whole);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("could not read %s", qPrintable(whole));
        const QString path = dir.filePath(QStringLiteral("truncated.mp4"));
        writeFile(path, file.read(file.size() / 2));
        return path;
    }
    if (kind == QStringLiteral("garbage")) {
        QByteArray bytes(4096, Qt::Uninitialized);
        // A fixed seed gives the same bytes on every run.
        QRandomGenerator generator(7);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        const QString path = dir.filePath(QStringLiteral("garbage.avi"));
        writeFile(path, bytes);
        return path;
    }
    for (const Recipe& recipe : recipes()) {
        if (kind != QLatin1String(recipe.kind))
            continue;
        const QString path = dir.filePath(QString::fromLatin1(recipe.fileName));
        QByteArray errors;
        // Only testsrc sources get the 12-frame limit and pixel format. The sine source is bounded
        // by its own duration.
        const bool video = QByteArray(recipe.source).startsWith("testsrc");
        QStringList arguments = {QStringLiteral("-f"), QStringLiteral("lavfi"),
                                 QStringLiteral("-i"), QString::fromLatin1(recipe.source)};
        if (video)
            arguments << QStringLiteral("-frames:v") << QStringLiteral("12")
                      << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
        if (runEncoder(arguments + recipe.options + QStringList{path}, nullptr, &errors) != 0)
            qFatal("could not make %s: %s", qPrintable(path), errors.constData());
        return path;
    }
    // An unknown kind aborts the test run.
    qFatal("no sample of kind %s", qPrintable(kind));
}

QByteArray encoderDescription(const QString& path) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    // With no output file ffmpeg fails, but its stderr still describes the input. The exit code is
    // not checked.
    process.start(encoderPath(), {QStringLiteral("-i"), path});
    process.waitForFinished(-1);
    return process.readAllStandardError();
}

QString inputDescriptionOf(const QByteArray& encoderOutput) {
    const QString text = QString::fromUtf8(encoderOutput);
    const qsizetype start = text.indexOf(QStringLiteral("Input #0"));
    if (start < 0)
        return {};
    // The description is cut where ffmpeg complains about the missing output, or runs to the end
    // if that text is absent. It is empty when there is no "Input #0".
    const qsizetype end = text.indexOf(QStringLiteral("At least one output file"), start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace orvelle::test
