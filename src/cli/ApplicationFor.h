#pragma once

#include "engine/StampOptions.h"

#include <QCoreApplication>

#include <memory>

namespace orvelle {

// The application for a run of `argv`, whose saved further stamps are `saved`: where it may
// draw an SVG drawing, a QGuiApplication on the offscreen platform (the drawing's text wants
// its fonts, and there may be no display); else a QCoreApplication, which loads no platform.
// `argc` must outlive it.
std::unique_ptr<QCoreApplication> ApplicationFor(int& argc, char** argv,
                                                 const QList<FurtherStamp>& saved);

} // namespace orvelle
