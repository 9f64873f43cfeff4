#pragma once

#include <QByteArray>
#include <QString>

namespace orvelle {

// Why the encoder gave up, in its own words: the last line of its error stream that is
// not one of its generic closing lines ("Conversion failed!", "Error initializing output
// stream ...", "Error marking filters as finished"), with a "[component @ 0x...]" tag written as
// "component: ". Empty when it said nothing else.
QString EncoderErrorLine(const QByteArray& errorOutput);

// The last line of the error stream that names `path`: what the encoder said about
// writing it (a full disk, a folder that cannot be written). Empty when there is none.
QString EncoderLineAbout(const QByteArray& errorOutput, const QString& path);

} // namespace orvelle
