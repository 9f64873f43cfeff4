#pragma once

#include "engine/FileStatus.h"
#include "filelist/QueueStore.h"
#include "platform/FileOps.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvelle {

// The queue of files to stamp: full paths in the order they were added, each file once (the
// same file under another name, through a link, is the same file). Each entry has a key that stays
// with its file wherever the file is moved, so a run always knows which file it queued. Beside the
// path, each entry holds where a run has taken it: its status, how far it is and the time left, why
// it failed, where its result went and what the encoder said. Those are roles of the model; the
// texts shown in the second column are made from them.
class VideoList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Column { PathColumn, StatusColumn, ColumnCount };
    enum Role {
        KeyRole = Qt::UserRole, // quint64
        StatusRole,             // int of FileStatus; nothing before a run saw the entry
        FractionRole,           // double, 0 to 1, while the encoder reports
        SecondsLeftRole,        // double, when it can be told
        ReasonRole,             // why a file failed or was skipped
        OutputRole,             // where its result went
        EncoderMessagesRole,    // QByteArray: the end of what its encoder wrote
        NotesRole,              // QStringList: its streams converted or left out, with why
    };
    // What a progress line changes: it moves with the encoder, nothing worth keeping or counting.
    static inline const QList<int> kProgressRoles = {FractionRole, SecondsLeftRole,
                                                     Qt::DisplayRole};
    // Whether a dataChanged with these roles says no more than a progress line.
    static bool onlyProgress(const QList<int>& roles);

private:
    // The file a path names; a path that names no file is known by its text alone.
    struct Identity {
        FileIdentity file;
        QString path;

        static Identity of(const QString& path);
        friend bool operator==(const Identity& a, const Identity& b) {
            return a.file == b.file && a.path == b.path;
        }
        friend size_t qHash(const Identity& identity, size_t seed = 0) {
            return qHashMulti(seed, identity.file, identity.path);
        }
    };

public:
    // One entry with everything it holds.
    struct Entry {
        quint64 key = 0;
        QString path;
        std::optional<FileStatus> status;
        std::optional<double> fraction;
        std::optional<double> secondsLeft;
        QString reason;
        QString output;
        QByteArray encoderMessages;
        QStringList notes;
        // Learnt when the entry is added, or when the list is next compared after a restore.
        std::optional<Identity> identity;
    };
    // An entry taken out of the list, with the row it had.
    using TakenEntry = std::pair<int, Entry>;

    explicit VideoList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    void setHeaderText(const QString& text);
    void setStatusHeaderText(const QString& text);

    // A file already in the list, or twice among the paths, is added once; the rest are
    // passed over and counted by duplicatesSkipped().
    void AddEntry(const QString& path);
    void AddEntries(const QStringList& paths);
    // Test seam: one row out, as the view's edits take them.
    void removeAt(int row);
    // Removes every listed row; rows out of range are passed over.
    void removeRowsAt(QList<int> rows);
    void clear();
    // Swaps two entries, each keeping its key and its state.
    void exchangeRows(int first, int second);

    int count() const { return int(m_entries.size()); }
    QString pathAt(int row) const { return m_entries.at(row).path; }
    quint64 keyAt(int row) const { return m_entries.at(row).key; }
    // The row that holds the entry with this key, or -1 once it was removed.
    int rowOf(quint64 key) const;
    // The same for many keys at once, in one pass over the list.
    QList<int> rowsOf(const QList<quint64>& keys) const;
    QStringList paths() const;
    // Every entry with what runs made of it, as kept between starts; and the list made anew
    // from such entries, each with a new key.
    QList<QueuedEntry> entries() const;
    void restore(const QList<QueuedEntry>& entries);

    // A run's news of its entries. Every entry named waits; the others, left out of the run,
    // keep what earlier runs made of them.
    void markWaiting(const QList<quint64>& keys);
    // Stamped and Renamed take the output as their detail, Failed and Skipped the reason.
    void setStatus(quint64 key, FileStatus status, const QString& detail = {});
    void setProgress(quint64 key, double fraction, std::optional<double> secondsLeft);
    void setEncoderMessages(quint64 key, const QByteArray& messages);
    void setNotes(quint64 key, const QStringList& notes);
    void clearStatuses();
    // How many entries stand at this status; of those with these keys only, when given.
    int countWith(FileStatus status) const;
    int countWith(FileStatus status, const QSet<quint64>& keys) const;

    std::optional<FileStatus> fileStatusAt(int row) const { return m_entries.at(row).status; }
    // The status as the list shows it, and the longer text of its tooltip.
    QString statusTextAt(int row) const;
    QString statusDetailAt(int row) const;

    // Removes the listed rows and hands back what they held, top row first; rows out of
    // range are passed over. Putting them back restores the list as it was.
    QList<TakenEntry> takeRows(QList<int> rows);
    void putBack(const QList<TakenEntry>& entries);
    // The keys from top to bottom; arranging by such a list puts the named entries in its
    // order, the others after them in theirs.
    QList<quint64> keyOrder() const;
    void arrange(const QList<quint64>& order);

Q_SIGNALS:
    // Some of the files handed to AddEntries() were in the list already.
    void duplicatesSkipped(int count);

private:
    // The files in the list, gathered again after anything was taken out or put in other
    // than by AddEntries().
    QSet<Identity>& knownFiles();
    static QString detailOf(const Entry& entry);
    void clearRunState(Entry& entry);
    // Finds the entry by its key, changes it and says so; an entry no longer listed is passed
    // over. No roles named: every role may have changed.
    template <typename Change>
    void updateEntry(quint64 key, Change&& change, const QList<int>& roles = {});

    QList<Entry> m_entries;
    std::optional<QSet<Identity>> m_known;
    bool m_adding = false;
    quint64 m_nextKey = 1;
    QString m_headerText;
    QString m_statusHeaderText;
};

} // namespace orvelle
