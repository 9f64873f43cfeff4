#pragma once

#include <QSize>
#include <QString>

namespace orvelle {

// Whether `path` holds an SVG drawing, known from its first bytes, whatever its name.
bool IsSvgFile(const QString& path);

// Why the SVG drawing in `path` cannot be drawn, for the user; empty when it can.
QString SvgProblem(const QString& path);

// The drawing's own size, the shape it keeps when drawn larger or smaller.
QSize SvgSize(const QString& path);

// The drawing drawn at `size` into a PNG picture with its transparency, once for each file and
// size, in a folder of this process's own that goes with it. Throws a `Failure` with the
// reason when it cannot be drawn. Its text is drawn in the fonts of a QGuiApplication, which
// must be there.
QString SvgAsPicture(const QString& path, const QSize& size);

} // namespace orvelle
