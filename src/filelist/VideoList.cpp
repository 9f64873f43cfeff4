#include "filelist/VideoList.h"

#include <algorithm>

namespace orvelle {

int VideoList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int VideoList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VideoList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    if (index.column() == StatusColumn) {
        if (role == Qt::DisplayRole)
            return statusAt(index.row());
        if (role == Qt::ToolTipRole) {
            const QString detail = statusDetailAt(index.row());
            return detail.isEmpty() ? statusAt(index.row()) : detail;
        }
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return textAt(index.row());
    return {};
}

QVariant VideoList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == PathColumn)
        return m_headerText;
    if (section == StatusColumn)
        return m_statusHeaderText;
    return {};
}

void VideoList::setHeaderText(const QString& text) {
    m_headerText = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, PathColumn, PathColumn);
}

void VideoList::setStatusHeaderText(const QString& text) {
    m_statusHeaderText = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, StatusColumn, StatusColumn);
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
    removeRowsAt({row});
}

void VideoList::removeRowsAt(QList<int> rows) {
    rows.removeIf([this](int row) { return row < 0 || row >= count(); });
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, one notification per run of neighbouring rows.
    for (qsizetype i = 0; i < rows.size();) {
        const int last = rows[i];
        int first = last;
        while (++i < rows.size() && rows[i] == first - 1)
            first = rows[i];
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row) {
            m_texts.remove(m_keys.at(row));
            m_statuses.remove(m_keys.at(row));
        }
        m_keys.remove(first, last - first + 1);
        endRemoveRows();
    }
}

void VideoList::clear() {
    if (m_keys.isEmpty())
        return;
    beginResetModel();
    m_keys.clear();
    m_texts.clear();
    m_statuses.clear();
    endResetModel();
}

void VideoList::exchangeTexts(int first, int second) {
    if (first == second || first < 0 || second < 0 || first >= count() || second >= count())
        return;
    std::swap(m_texts[m_keys[first]], m_texts[m_keys[second]]);
    // A status says what happened to a file: it goes where the file goes.
    const Status firstStatus = m_statuses.take(m_keys[first]);
    const Status secondStatus = m_statuses.take(m_keys[second]);
    if (!secondStatus.text.isEmpty())
        m_statuses.insert(m_keys[first], secondStatus);
    if (!firstStatus.text.isEmpty())
        m_statuses.insert(m_keys[second], firstStatus);
    Q_EMIT dataChanged(index(first), index(first, StatusColumn));
    Q_EMIT dataChanged(index(second), index(second, StatusColumn));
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

void VideoList::setStatus(quint64 key, const QString& text, const QString& detail) {
    const int row = rowOf(key);
    if (row < 0)
        return;
    m_statuses.insert(key, {text, detail});
    statusChanged(row);
}

void VideoList::setStatuses(const QList<quint64>& keys, const QString& text) {
    m_statuses.reserve(m_statuses.size() + keys.size());
    for (quint64 key : keys)
        if (m_texts.contains(key))
            m_statuses.insert(key, {text, {}});
    if (count() > 0)
        Q_EMIT dataChanged(index(0, StatusColumn), index(count() - 1, StatusColumn));
}

void VideoList::clearStatuses() {
    if (m_statuses.isEmpty())
        return;
    m_statuses.clear();
    Q_EMIT dataChanged(index(0, StatusColumn), index(count() - 1, StatusColumn));
}

void VideoList::statusChanged(int row) {
    const QModelIndex cell = index(row, StatusColumn);
    Q_EMIT dataChanged(cell, cell);
}

} // namespace orvelle
