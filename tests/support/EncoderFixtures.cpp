/*
 * Drives ffmpeg and ffprobe, found on PATH, as child processes to make small clips and read back
 * frames, frame hashes and stream facts. Every ffmpeg run goes through runEncoder, which adds
 * -nostdin and -y and blocks until exit. The probe helpers parse ffprobe's trimmed text output.
 * Failing to make a clip ends the test process, while failed decoding or hashing only warns and
 * returns what was produced.
 */
#include "support/EncoderFixtures.h"

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>

namespace orvelle::test {

QString encoderPath() {
    // Empty when ffmpeg is not on PATH.
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

int runEncoder(const QStringList& arguments, QByteArray* output, QByteArray* errors) {
    QProcess process;
    // A null stdin together with -nostdin keeps ffmpeg from waiting on input, and -y overwrites
    // existing outputs.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(encoderPath(),
                  QStringList{QStringLiteral("-nostdin"), QStringLiteral("-y")} + arguments);
    process.waitForFinished(-1);
    if (output)
        *output = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    // An abnormal end, such as a crash, is answered as -1 instead of an exit code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void makeClip(const QString& path, const QString& source, int frames, const QSize& size, int rate) {
    QByteArray errors;
    // A bare source takes '=' and one that already has options takes ':'. So "testsrc" becomes
    // "testsrc=size=64x48:rate=25", and "color=red" becomes "color=red:size=64x48:rate=25".
    const QChar joiner = source.contains(QLatin1Char('=')) ? QLatin1Char(':') : QLatin1Char('=');
    const QString lavfi = QStringLiteral("%1%2size=%3x%4:rate=%5")
                              .arg(source)
                              .arg(joiner)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(rate);
    const int code =
        runEncoder({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), lavfi,
                    QStringLiteral("-frames:v"), QString::number(frames),
                    QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path},
                   nullptr, &errors);
    // qFatal aborts the whole test run.
    if (code != 0)
        qFatal("could not make clip %s: %s", qPrintable(path), errors.constData());
}

QByteArray decodeFrame(const QString& path, const QString& filter) {
    QStringList arguments = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                             path};
    // The filter goes before the output options, because ffmpeg applies options to the file that
    // follows them.
    if (!filter.isEmpty())
        arguments += {QStringLiteral("-vf"), filter};
    // One raw RGB24 frame is written to stdout, width × height × 3 bytes.
    arguments += {QStringLiteral("-frames:v"), QStringLiteral("1"),        QStringLiteral("-f"),
                  QStringLiteral("rawvideo"),  QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                  QStringLiteral("-")};
    QByteArray frame;
    QByteArray errors;
    // On failure, whatever reached stdout is still returned, possibly empty.
    if (runEncoder(arguments, &frame, &errors) != 0)
        qWarning("decoding %s failed: %s", qPrintable(path), errors.constData());
    return frame;
}

namespace {

// Reads only the first video stream. -count_frames makes nb_read_frames come from actually
// decoding, and csv=p=0 prints bare comma-separated values.
QString probeValue(const QString& path, const QString& entries) {
    QProcess probe;
    probe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                 QStringLiteral("-show_entries"), entries, QStringLiteral("-of"),
                 QStringLiteral("csv=p=0"), path});
    probe.waitForFinished(-1);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

} // namespace

FrameHashes frameHashes(const QStringList& arguments) {
    QByteArray output;
    QByteArray errors;
    FrameHashes hashes;
    // The framemd5 muxer prints one line per frame to stdout.
    if (runEncoder(
            QStringList{QStringLiteral("-v"), QStringLiteral("error")} + arguments +
                QStringList{QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")},
            &output, &errors) != 0) {
        qWarning("hashing frames failed: %s", errors.constData());
        // On failure the result holds no frames.
        return hashes;
    }
    for (const QByteArray& line : output.split('\n')) {
        // A line such as "#tb 0: 1/25" gives stream 0's time base. After the 6-character prefix it
        // splits into numerator 1 and denominator 25.
        if (line.startsWith("#tb 0:")) {
            const QList<QByteArray> base = line.mid(6).trimmed().split('/');
            hashes.timeBaseNum = base.value(0).toLongLong();
            hashes.timeBaseDen = base.value(1).toLongLong();
            continue;
        }
        const QList<QByteArray> fields = line.split(',');
        // Frame lines have six fields: stream index, dts, pts, duration, size, hash. Field 2 is
        // the pts and field 5 is the hash.
        if (line.startsWith('#') || fields.size() != 6)
            continue;
        hashes.pts.append(fields[2].trimmed().toLongLong());
        hashes.md5.append(QString::fromLatin1(fields[5].trimmed()));
    }
    return hashes;
}

QString probeFormat(const QString& path, const QString& entry) {
    QProcess probe;
    probe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 entry, QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path});
    probe.waitForFinished(-1);
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

int frameCount(const QString& path) {
    // A stream with side data (MPEG-2's buffer sizes) ends its line with a comma.
    return probeValue(path, QStringLiteral("stream=nb_read_frames"))
        .section(QLatin1Char(','), 0, 0)
        .toInt();
}

QSize frameSize(const QString& path) {
    const QStringList parts =
        probeValue(path, QStringLiteral("stream=width,height")).split(QLatin1Char(','));
    // Fewer than two fields, as with no video stream, gives an invalid QSize.
    return parts.size() >= 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

QList<qint64> frameTimes(const QString& path) {
    QList<qint64> times;
    const QStringList lines = probeValue(path, QStringLiteral("frame=pts_time"))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        times.append(qRound64(line.trimmed().toDouble() * 1000));
    return times;
}

double channelMean(const QByteArray& rgb, const QSize& size, const QRect& area, int channel) {
    // Returns -1 when the buffer is shorter than a full frame or the area is empty.
    if (rgb.size() < size.width() * size.height() * 3 || area.isEmpty())
        return -1;
    double sum = 0;
    // QRect's bottom and right are inclusive, hence <=. The byte of pixel (x, y) is at (y × width
    // + x) × 3 + channel, with 0 red, 1 green, 2 blue.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += static_cast<unsigned char>(rgb[(y * size.width() + x) * 3 + channel]);
    return sum / (area.width() * area.height());
}

} // namespace orvelle::test
