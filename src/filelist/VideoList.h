#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// The queue of files to stamp: full paths in the order they were added, duplicates
// allowed. Each entry has a key that stays with its row, so a run can tell when the entry
// it was going to read has been removed. A second column says what a run did with each
// entry; the path is the entry's text, the status is not.
class VideoList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Column { PathColumn, StatusColumn, ColumnCount };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void setHeaderText(const QString& text);
    void setStatusHeaderText(const QString& text);

    void AddEntry(const QString& path);
    void AddEntries(const QStringList& paths);
    void removeAt(int row);
    // Removes every listed row; rows out of range are passed over.
    void removeRowsAt(QList<int> rows);
    void clear();
    // Swaps the texts of two rows, with their statuses; the keys stay.
    void exchangeTexts(int first, int second);

    int count() const { return int(m_keys.size()); }
    QString textAt(int row) const { return m_texts.value(m_keys.at(row)); }
    quint64 keyAt(int row) const { return m_keys.at(row); }
    std::optional<QString> textOf(quint64 key) const;
    // The row that holds the entry with this key, or -1 once it was removed.
    int rowOf(quint64 key) const { return int(m_keys.indexOf(key)); }
    QStringList paths() const;

    // The status shown beside an entry, and a longer explanation shown as its tooltip.
    void setStatus(quint64 key, const QString& text, const QString& detail = {});
    void setStatuses(const QList<quint64>& keys, const QString& text);
    void clearStatuses();
    QString statusAt(int row) const { return m_statuses.value(m_keys.at(row)).text; }
    QString statusDetailAt(int row) const { return m_statuses.value(m_keys.at(row)).detail; }

private:
    struct Status {
        QString text;
        QString detail;
    };
    void statusChanged(int row);

    QList<quint64> m_keys;
    QHash<quint64, QString> m_texts;
    // Only entries a run has seen have a status.
    QHash<quint64, Status> m_statuses;
    quint64 m_nextKey = 1;
    QString m_headerText;
    QString m_statusHeaderText;
};

} // namespace orvelle
