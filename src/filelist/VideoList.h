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
// it was going to read has been removed.
class VideoList : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void setHeaderText(const QString& text);

    void AddEntry(const QString& path);
    void AddEntries(const QStringList& paths);
    void removeAt(int row);
    void clear();
    // Swaps the texts of two rows; nothing else moves.
    void exchangeTexts(int first, int second);

    int count() const { return int(m_keys.size()); }
    QString textAt(int row) const { return m_texts.value(m_keys.at(row)); }
    quint64 keyAt(int row) const { return m_keys.at(row); }
    std::optional<QString> textOf(quint64 key) const;
    // The row that holds the entry with this key, or -1 once it was removed.
    int rowOf(quint64 key) const { return int(m_keys.indexOf(key)); }
    QStringList paths() const;

private:
    QList<quint64> m_keys;
    QHash<quint64, QString> m_texts;
    quint64 m_nextKey = 1;
    QString m_headerText;
};

} // namespace orvelle
