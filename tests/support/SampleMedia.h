#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvelle::test {

// Small media files of many kinds (rates, containers, no video, damaged), made with the
// installed encoder, for comparing what the encoder says about a file with what we read.
QStringList sampleMediaKinds();
// Writes the sample of that kind into `folder` and answers its path.
QString makeSampleMedia(const QString& folder, const QString& kind);

// What "ffmpeg -i FILE" prints on its error stream.
QByteArray encoderDescription(const QString& path);
// The part of it that describes the input: from "Input #0" up to the complaint that no
// output was given; empty when the input could not be opened.
QString inputDescriptionOf(const QByteArray& encoderOutput);

} // namespace orvelle::test
