/*
 * Builds the run's batch line from the places of the files at work, the list's size and the time
 * left.
 */
#include "ui/RunStatusText.h"

#include "filelist/StatusText.h"

#include <QStringList>

namespace orvelle {

QString batchLineText(const QList<int>& atWork, int files, std::optional<double> secondsLeft) {
    QStringList places;
    for (int place : atWork)
        places.append(QString::number(place));
    // For atWork {2, 3}, 5 files and no estimate this gives "files 2, 3 of 5 · estimating…"; one
    // place takes "file".
    QString text = QStringLiteral("%1 %2 of %3")
                       .arg(atWork.size() > 1 ? QStringLiteral("files") : QStringLiteral("file"),
                            places.join(QStringLiteral(", ")))
                       .arg(files);
    text += QStringLiteral(" \u00b7 ") +
            (secondsLeft ? timeLeftText(*secondsLeft) : QStringLiteral("estimating\u2026"));
    return text;
}

} // namespace orvelle
