#include "QtDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace orvelle {

void QtDialogs::message(const QString& title, const QString& text, Icon icon) {
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, text,
                    QMessageBox::Ok, m_parent);
    box.exec();
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, m_parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial) {
    const QColor color = QColorDialog::getColor(initial, m_parent);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

QString QtDialogs::chooseFolder(const QString& prompt, const QString& start) {
    const QString folder = QFileDialog::getExistingDirectory(m_parent, prompt, start);
    if (folder.isEmpty())
        return {};
    const QString native = QDir::toNativeSeparators(folder);
    return QDir(folder).isRoot() ? native : QDir::toNativeSeparators(QDir::cleanPath(folder));
}

} // namespace orvelle
