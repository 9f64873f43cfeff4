#include "filelist/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace orvelle {

void sortNaturally(QStringList& names) {
    // The C locale compares code points and knows no numbers; English sorts as the common
    // root order does.
    const QLocale locale =
        QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names the collator holds equal (a and A) keep an order of their own, the same each time.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

} // namespace orvelle
