#include "engine/Placement.h"

#include <QHash>

namespace orvelle {

const QStringList& positionNames() {
    static const QStringList names = {
        QStringLiteral("Upper-left"),   QStringLiteral("Upper-right"),
        QStringLiteral("Lower-left"),   QStringLiteral("Lower-right"),
        QStringLiteral("Center-top"),   QStringLiteral("Center-left"),
        QStringLiteral("Center-right"), QStringLiteral("Center-bottom"),
        QStringLiteral("Center")};
    return names;
}

QString PlacementText(const QString& position) {
    static const QHash<QString, QString> placements = {
        {QStringLiteral("Upper-left"), QString()},
        {QStringLiteral("Upper-right"), QStringLiteral(":x=(w-tw)")},
        {QStringLiteral("Lower-left"), QStringLiteral(":y=h-(1*lh)")},
        {QStringLiteral("Lower-right"), QStringLiteral(":x=(w-tw): y=h-(1*lh)")},
        {QStringLiteral("Center-top"), QStringLiteral(":x=(w-tw)/2")},
        {QStringLiteral("Center-left"), QStringLiteral(":y=h/2-(1*lh)")},
        {QStringLiteral("Center-right"), QStringLiteral(":x=(w-tw): y=h/2-(1*lh)")},
        {QStringLiteral("Center-bottom"), QStringLiteral(":x=(w-tw)/2: y=h-(1*lh)")},
        {QStringLiteral("Center"), QStringLiteral(":x=(w-tw)/2: y=h/2-(1*lh)")},
    };
    return placements.value(position);
}

} // namespace orvelle
