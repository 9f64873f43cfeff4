#include "filelist/VideoList.h"

namespace orvelle {

int VideoList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant VideoList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return textAt(index.row());
    return {};
}

QVariant VideoList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headerText;
    return {};
}

void VideoList::setHeaderText(const QString& text) {
    m_headerText = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

void VideoList::AddEntry(const QString& path) {
    AddEntries({path});
}

void VideoList::AddEntries(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    beginInsertRows({}, count(), count() + int(paths.size()) - 1);
    m_texts.reserve(m_texts.size() + paths.size());
    for (const QString& path : paths) {
        m_keys.append(m_nextKey);
        m_texts.insert(m_nextKey++, path);
    }
    endInsertRows();
}

void VideoList::removeAt(int row) {
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_texts.remove(m_keys.takeAt(row));
    endRemoveRows();
}

void VideoList::clear() {
    if (m_keys.isEmpty())
        return;
    beginResetModel();
    m_keys.clear();
    m_texts.clear();
    endResetModel();
}

void VideoList::exchangeTexts(int first, int second) {
    if (first == second || first < 0 || second < 0 || first >= count() || second >= count())
        return;
    std::swap(m_texts[m_keys[first]], m_texts[m_keys[second]]);
    Q_EMIT dataChanged(index(first), index(first));
    Q_EMIT dataChanged(index(second), index(second));
}

std::optional<QString> VideoList::textOf(quint64 key) const {
    const auto found = m_texts.constFind(key);
    if (found == m_texts.constEnd())
        return std::nullopt;
    return *found;
}

QStringList VideoList::paths() const {
    QStringList result;
    result.reserve(m_keys.size());
    for (quint64 key : m_keys)
        result.append(m_texts.value(key));
    return result;
}

} // namespace orvelle
