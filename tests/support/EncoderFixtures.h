#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace orvelle::test {

// Small real videos and decoded frames, made with the installed encoder.
QString encoderPath();
// Writes a clip of `frames` frames from the lavfi `source` (testsrc, color=...) to `path`.
void makeClip(const QString& path, const QString& source, int frames, const QSize& size,
              int rate = 25);
// The first frame of `path`, through `filter` when one is given, as raw RGB24 bytes.
QByteArray decodeFrame(const QString& path, const QString& filter = {});
// The frame count and size the encoder's probe reports.
int frameCount(const QString& path);
QSize frameSize(const QString& path);
// When each frame of the first video stream is shown, in milliseconds from the start.
QList<qint64> frameTimes(const QString& path);
// Runs the encoder with the arguments and answers its exit code; stderr goes to `errors`.
int runEncoder(const QStringList& arguments, QByteArray* output = nullptr,
               QByteArray* errors = nullptr);

// The average of one colour channel over a rectangle of an RGB24 frame.
double channelMean(const QByteArray& rgb, const QSize& size, const QRect& area, int channel);

} // namespace orvelle::test
