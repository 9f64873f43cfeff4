#include "engine/Placement.h"

#include "engine/FilterEscaping.h"

namespace orvelle {

namespace {

// Where a place puts the text across and down; "" is the frame's own edge.
struct Place {
    const char* name;
    const char* across; // "" left, "right", "middle"
    const char* down;   // "" top, "bottom", "middle"
};

constexpr Place kPlaces[] = {
    {"Upper-left", "", ""},
    {"Upper-right", "right", ""},
    {"Lower-left", "", "bottom"},
    {"Lower-right", "right", "bottom"},
    {"Center-top", "middle", ""},
    {"Center-left", "", "middle"},
    {"Center-right", "right", "middle"},
    {"Center-bottom", "middle", "bottom"},
    {"Center", "middle", "middle"},
};

// Never left of or above the frame: a text wider or taller than the frame starts at its
// edge, and its first characters and lines show.
QString inside(const QString& expression) {
    return escapeForFilterGraph(QStringLiteral("max(0,%1)").arg(expression));
}

} // namespace

const QStringList& positionNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Place& place : kPlaces)
            list.append(QLatin1String(place.name));
        return list;
    }();
    return names;
}

QString PlacementText(const QString& position, int lines) {
    for (const Place& place : kPlaces) {
        if (position != QLatin1String(place.name))
            continue;
        const QString across = QLatin1String(place.across);
        const QString down = QLatin1String(place.down);
        QString text;
        if (across == QStringLiteral("right"))
            text += QStringLiteral(":x=") + inside(QStringLiteral("w-tw"));
        else if (across == QStringLiteral("middle"))
            text += QStringLiteral(":x=") + inside(QStringLiteral("(w-tw)/2"));
        // A block of lines keeps the middle a single line has (its foot at the frame's middle)
        // and its last line's foot on the bottom edge.
        if (down == QStringLiteral("bottom"))
            text += QStringLiteral(":y=") + inside(QStringLiteral("h-%1*lh").arg(lines));
        else if (down == QStringLiteral("middle"))
            text += QStringLiteral(":y=") + inside(QStringLiteral("h/2-%1*lh/2").arg(lines + 1));
        return text;
    }
    return {};
}

QString PicturePlacementText(const QString& position) {
    for (const Place& place : kPlaces) {
        if (position != QLatin1String(place.name))
            continue;
        const QString across = QLatin1String(place.across);
        const QString down = QLatin1String(place.down);
        QString text = QStringLiteral(":x=");
        text += across == QStringLiteral("right")    ? QStringLiteral("W-w")
                : across == QStringLiteral("middle") ? QStringLiteral("(W-w)/2")
                                                     : QStringLiteral("0");
        text += QStringLiteral(":y=");
        text += down == QStringLiteral("bottom")   ? QStringLiteral("H-h")
                : down == QStringLiteral("middle") ? QStringLiteral("(H-h)/2")
                                                   : QStringLiteral("0");
        return text;
    }
    return QStringLiteral(":x=0:y=0");
}

int StampLineCount(const QString& text) {
    return int(text.count(QLatin1Char('\n'))) + 1;
}

} // namespace orvelle
