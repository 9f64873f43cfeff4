#include "QtDialogs.h"

#include <QMessageBox>

namespace orvelle {

void QtDialogs::message(const QString& title, const QString& text, Icon icon) {
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, text,
                    QMessageBox::Ok, m_parent);
    box.exec();
}

} // namespace orvelle
