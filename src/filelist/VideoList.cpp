/*
 * Holds the queue as a two-column list model, path and status, one entry per row. Each new entry
 * takes a key from a counter that only grows, so callers keep keys across moves and removals, and
 * rowOf and rowsOf turn keys back into rows. Files already listed are turned away by comparing
 * identities held in a set built on first need: removals and resets drop that set, and AddEntries
 * keeps it in step itself. Run state changes go through updateEntry, which signals only the status
 * cell, and entries and restore convert to and from the stored form.
 */
#include "filelist/VideoList.h"

#include "filelist/StatusText.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace orvelle {

// The set of known identities is a cache over the entries: any removal or reset drops it. Inserts
// by AddEntries already put their identities in it, so they keep it; other inserts, such as
// putBack, drop it and it is rebuilt on the next add.
VideoList::VideoList(QObject* parent) : QAbstractListModel(parent) {
    const auto forget = [this] { m_known.reset(); };
    connect(this, &VideoList::rowsRemoved, this, forget);
    connect(this, &VideoList::modelReset, this, forget);
    connect(this, &VideoList::rowsInserted, this, [this] {
        if (!m_adding)
            m_known.reset();
    });
}

// When FileIdentityOf finds the file, the identity holds that and an empty path; otherwise it
// holds the path text alone, so such files are told apart by exact text.
VideoList::Identity VideoList::Identity::of(const QString& path) {
    if (const std::optional<FileIdentity> file = FileIdentityOf(path))
        return {*file, {}};
    return {{}, path};
}

// Entries without a cached identity, such as restored ones, are looked up here once and keep the
// result, so a later rebuild costs no disk lookups.
QSet<VideoList::Identity>& VideoList::knownFiles() {
    if (!m_known) {
        m_known.emplace();
        m_known->reserve(m_entries.size());
        for (Entry& entry : m_entries) {
            if (!entry.identity)
                entry.identity = Identity::of(entry.path);
            m_known->insert(*entry.identity);
        }
    }
    return *m_known;
}

// A flat list: no row has children.
int VideoList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int VideoList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Must pick the same field that setStatus writes the detail into, or the tooltip shows a stale
// text.
QString VideoList::detailOf(const Entry& entry) {
    return isStamped(entry.status) ? entry.output : entry.reason;
}

QString VideoList::statusTextAt(int row) const {
    const Entry& entry = m_entries.at(row);
    if (!entry.status)
        return {};
    return fileStatusText(*entry.status, entry.fraction);
}

QString VideoList::statusDetailAt(int row) const {
    const Entry& entry = m_entries.at(row);
    if (!entry.status)
        return {};
    // The status line comes first, then each note on a line of its own.
    QStringList lines = {
        fileStatusDetail(*entry.status, detailOf(entry), entry.fraction, entry.secondsLeft)};
    lines += entry.notes;
    return lines.join(QLatin1Char('\n'));
}

QVariant VideoList::data(const QModelIndex& index, int role) const {
    // Custom roles are answered for either column. Display and tooltip depend on the column.
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry& entry = m_entries.at(index.row());
    const auto optional = [](const auto& value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    switch (role) {
    case KeyRole:
        return QVariant::fromValue(entry.key);
    case StatusRole:
        return entry.status ? QVariant(int(*entry.status)) : QVariant();
    case FractionRole:
        return optional(entry.fraction);
    case SecondsLeftRole:
        return optional(entry.secondsLeft);
    case ReasonRole:
        return entry.reason;
    case OutputRole:
        return entry.output;
    case EncoderMessagesRole:
        return entry.encoderMessages;
    case NotesRole:
        return entry.notes;
    default:
        break;
    }
    if (index.column() == StatusColumn) {
        if (role == Qt::DisplayRole)
            return statusTextAt(index.row());
        if (role == Qt::ToolTipRole) {
            const QString detail = statusDetailAt(index.row());
            // An empty detail, such as a failure with no reason, falls back to the short text,
            // e.g. "failed".
            return detail.isEmpty() ? statusTextAt(index.row()) : detail;
        }
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return entry.path;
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

// Duplicates are skipped both against the list and within the batch, because each new identity
// joins the set at once: adding a, b, a while a is already listed adds only b and reports 2
// skipped.
void VideoList::AddEntries(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    QSet<Identity>& known = knownFiles();
    QList<Entry> added;
    added.reserve(paths.size());
    for (const QString& path : paths) {
        Identity identity = Identity::of(path);
        if (known.contains(identity))
            continue;
        known.insert(identity);
        Entry entry;
        entry.key = m_nextKey++;
        entry.path = path;
        entry.identity = std::move(identity);
        added.append(std::move(entry));
    }
    const int skipped = int(paths.size() - added.size());
    if (!added.isEmpty()) {
        // Set around the insert so the rowsInserted handler keeps the set this loop has just
        // filled.
        m_adding = true;
        beginInsertRows({}, count(), count() + int(added.size()) - 1);
        m_entries.append(std::move(added));
        endInsertRows();
        m_adding = false;
    }
    if (skipped > 0)
        Q_EMIT duplicatesSkipped(skipped);
}

void VideoList::removeAt(int row) {
    removeRowsAt({row});
}

void VideoList::removeRowsAt(QList<int> rows) {
    takeRows(std::move(rows));
}

// Returns the taken entries in ascending row order, each with the row it had before anything was
// removed; putBack relies on both.
QList<VideoList::TakenEntry> VideoList::takeRows(QList<int> rows) {
    // Bad, repeated and unsorted rows are allowed: out-of-range ones are dropped, the rest sorted
    // downward and made unique.
    rows.removeIf([this](int row) { return row < 0 || row >= count(); });
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<TakenEntry> taken;
    taken.reserve(rows.size());
    // From the bottom up, one notification per run of neighbouring rows.
    for (qsizetype i = 0; i < rows.size();) {
        // Example: rows 7, 5, 4, 3 come out as two runs, 7 alone and then 3 to 5. Removing from
        // the bottom keeps the rows above still valid.
        const int last = rows[i];
        int first = last;
        while (++i < rows.size() && rows[i] == first - 1)
            first = rows[i];
        beginRemoveRows({}, first, last);
        for (int row = last; row >= first; --row)
            taken.append({row, std::move(m_entries[row])});
        m_entries.remove(first, last - first + 1);
        endRemoveRows();
    }
    // Taken from the bottom up, so reversing gives ascending rows.
    std::reverse(taken.begin(), taken.end());
    return taken;
}

// Entries must come in ascending row order, as takeRows returns them. Example: taken rows 3, 4, 5
// and 7 go back as one run of three at row 3, then one at row 7. A row past the end is clamped and
// appended.
void VideoList::putBack(const QList<TakenEntry>& entries) {
    // Top row first: each goes where it was, the ones above it being back already.
    for (qsizetype i = 0; i < entries.size();) {
        const int first = std::clamp(entries[i].first, 0, count());
        qsizetype end = i + 1;
        while (end < entries.size() && entries[end].first == first + int(end - i))
            ++end;
        beginInsertRows({}, first, first + int(end - i) - 1);
        // The run goes in as a whole, so a long list moves once for it, not once per entry.
        QList<Entry> after = m_entries.mid(first);
        m_entries.resize(first);
        m_entries.reserve(first + (end - i) + after.size());
        for (qsizetype j = i; j < end; ++j)
            m_entries.append(entries[j].second);
        m_entries.append(std::move(after));
        endInsertRows();
        i = end;
    }
}

QList<quint64> VideoList::keyOrder() const {
    QList<quint64> keys;
    keys.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        keys.append(entry.key);
    return keys;
}

// Keys missing from the order rank after every listed key, and stable_sort keeps their own order.
// A key listed twice takes its later place.
void VideoList::arrange(const QList<quint64>& order) {
    QHash<quint64, int> rank;
    for (int i = 0; i < order.size(); ++i)
        rank.insert(order[i], i);
    QList<int> from(count());
    std::iota(from.begin(), from.end(), 0);
    std::stable_sort(from.begin(), from.end(), [&](int a, int b) {
        // Example: keys 10, 11, 12 with order 12, 10 rank 1, 3 and 0, so from becomes 2, 0, 1.
        return rank.value(m_entries[a].key, int(order.size())) <
               rank.value(m_entries[b].key, int(order.size()));
    });
    // Already in that order: no layout signals are sent.
    if (std::is_sorted(from.begin(), from.end()))
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> to(count());
    QList<Entry> arranged;
    arranged.reserve(m_entries.size());
    for (int row = 0; row < from.size(); ++row) {
        // to maps each old row to its new row, used below to move the persistent indexes that
        // views hold.
        to[from[row]] = row;
        arranged.append(std::move(m_entries[from[row]]));
    }
    m_entries = std::move(arranged);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(to[index.row()], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// An empty list sends no reset.
void VideoList::clear() {
    if (m_entries.isEmpty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

bool VideoList::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                         const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0 ||
        sourceRow + count > this->count() || destinationChild < 0 ||
        destinationChild > this->count())
        return false;
    // beginMoveRows refuses moves that change nothing, such as a destination inside the moved rows
    // or just below them.
    if (!beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild))
        return false;
    const QList<Entry> moving = m_entries.mid(sourceRow, count);
    m_entries.remove(sourceRow, count);
    // destinationChild counts rows before the removal: moving rows 2 and 3 to 6 puts them at 4 and
    // 5, just above the old row 6.
    const int target = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i)
        m_entries.insert(target + i, moving[i]);
    endMoveRows();
    return true;
}

// Example: exchanging 1 and 4 in 0,1,2,3,4 first gives 0,2,3,4,1, the old row 4 now at 3, which
// then moves up to give 0,4,2,3,1. Neighbours need only the first move.
void VideoList::exchangeRows(int first, int second) {
    if (first == second || first < 0 || second < 0 || first >= count() || second >= count())
        return;
    const int upper = std::min(first, second);
    const int lower = std::max(first, second);
    // The upper entry goes below the lower one, then the lower one up to where it was.
    moveRow({}, upper, {}, lower + 1);
    if (lower - upper > 1)
        moveRow({}, lower - 1, {}, upper);
}

// A linear search; -1 when the key is gone.
int VideoList::rowOf(quint64 key) const {
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                    [key](const Entry& entry) { return entry.key == key; });
    return found == m_entries.cend() ? -1 : int(found - m_entries.cbegin());
}

// One pass over the list for all keys; a key not listed yields -1 in its place.
QList<int> VideoList::rowsOf(const QList<quint64>& keys) const {
    QHash<quint64, int> rows;
    rows.reserve(keys.size());
    for (quint64 key : keys)
        rows.insert(key, -1);
    for (int row = 0; row < count(); ++row)
        if (const auto found = rows.find(m_entries[row].key); found != rows.end())
            *found = row;
    QList<int> result;
    result.reserve(keys.size());
    for (quint64 key : keys)
        result.append(rows.value(key));
    return result;
}

QStringList VideoList::paths() const {
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        result.append(entry.path);
    return result;
}

// Only what is kept between starts: keys, identities, progress and notes are left out.
QList<QueuedEntry> VideoList::entries() const {
    QList<QueuedEntry> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        result.append(
            {entry.path, entry.status, entry.reason, entry.output, entry.encoderMessages});
    return result;
}

// Keys continue from the counter, so a key is not reused after a restore. Identities are left
// empty for knownFiles to fill in.
void VideoList::restore(const QList<QueuedEntry>& entries) {
    beginResetModel();
    m_entries.clear();
    m_entries.reserve(entries.size());
    for (const QueuedEntry& saved : entries) {
        Entry entry;
        entry.key = m_nextKey++;
        entry.path = saved.path;
        entry.status = saved.status;
        entry.reason = saved.reason;
        entry.output = saved.output;
        entry.encoderMessages = saved.encoderMessages;
        m_entries.append(std::move(entry));
    }
    endResetModel();
}

// Everything but the key, path and identity goes back to its default: status, progress, reason,
// output, encoder messages and notes.
void VideoList::clearRunState(Entry& entry) {
    Entry cleared;
    cleared.key = entry.key;
    cleared.path = std::move(entry.path);
    // The file is the same one: looking it up again would cost a disk lookup per entry.
    cleared.identity = std::move(entry.identity);
    entry = std::move(cleared);
}

// Signals the whole status column with no roles, which onlyProgress does not count as progress
// alone.
void VideoList::markWaiting(const QList<quint64>& keys) {
    const QSet<quint64> waiting(keys.cbegin(), keys.cend());
    for (Entry& entry : m_entries)
        if (waiting.contains(entry.key)) {
            clearRunState(entry);
            entry.status = FileStatus::Waiting;
        }
    if (count() > 0)
        Q_EMIT dataChanged(index(0, StatusColumn), index(count() - 1, StatusColumn));
}

// A key no longer in the list is ignored, e.g. when its entry was removed during a run.
template <typename Change>
void VideoList::updateEntry(quint64 key, Change&& change, const QList<int>& roles) {
    const int row = rowOf(key);
    if (row < 0)
        return;
    change(m_entries[row]);
    const QModelIndex cell = index(row, StatusColumn);
    Q_EMIT dataChanged(cell, cell, roles);
}

// Progress is cleared; the detail goes to the same field detailOf reads, and the other field keeps
// its value.
void VideoList::setStatus(quint64 key, FileStatus status, const QString& detail) {
    updateEntry(key, [&](Entry& entry) {
        entry.status = status;
        entry.fraction.reset();
        entry.secondsLeft.reset();
        (isStamped(status) ? entry.output : entry.reason) = detail;
    });
}

// Any progress also sets the status to Stamping.
void VideoList::setProgress(quint64 key, double fraction, std::optional<double> secondsLeft) {
    // Named roles: what only moves with the encoder is not worth keeping between starts.
    updateEntry(
        key,
        [&](Entry& entry) {
            entry.status = FileStatus::Stamping;
            entry.fraction = fraction;
            entry.secondsLeft = secondsLeft;
        },
        kProgressRoles);
}

void VideoList::setEncoderMessages(quint64 key, const QByteArray& messages) {
    updateEntry(key, [&](Entry& entry) { entry.encoderMessages = messages; });
}

void VideoList::setNotes(quint64 key, const QStringList& notes) {
    updateEntry(key, [&](Entry& entry) { entry.notes = notes; });
}

void VideoList::clearStatuses() {
    if (m_entries.isEmpty())
        return;
    for (Entry& entry : m_entries)
        clearRunState(entry);
    Q_EMIT dataChanged(index(0, StatusColumn), index(count() - 1, StatusColumn));
}

// Entries without a status never count.
int VideoList::countWith(FileStatus status) const {
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [status](const Entry& entry) { return entry.status == status; }));
}

int VideoList::countWith(FileStatus status, const QSet<quint64>& keys) const {
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [&](const Entry& entry) {
        return entry.status == status && keys.contains(entry.key);
    }));
}

// An empty role list means that every role may have changed, so it is not progress alone: a change
// with roles {FractionRole, SecondsLeftRole} returns true, and one with no roles returns false.
bool VideoList::onlyProgress(const QList<int>& roles) {
    return !roles.isEmpty() && std::all_of(roles.cbegin(), roles.cend(),
                                           [](int role) { return kProgressRoles.contains(role); });
}

} // namespace orvelle
