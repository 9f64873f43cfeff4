/*
 * Keeps the list's undoable edits on a QUndoStack that holds at most kEditsKept of them.
 * QUndoStack::push runs a command's redo at once, so pushing a command is what makes the edit. A
 * removal notes the keys of its rows, takes them out on redo and puts back what it took on undo. A
 * reorder keeps the key order before and after and arranges the list to one or the other. A drag
 * needs beginReorder before it and endReorder after it.
 */
#include "ui/ListEditHistory.h"

#include "filelist/VideoList.h"

#include <QAction>
#include <QUndoCommand>

#include <algorithm>

namespace orvelle {

namespace {

class RemoveEntries : public QUndoCommand {
public:
    // Rows out of range are dropped. Keys are kept rather than row numbers, because rows shift
    // under later edits.
    RemoveEntries(VideoList& list, const QList<int>& rows, const QString& what)
        : QUndoCommand(what), m_list(list) {
        for (int row : rows)
            if (row >= 0 && row < list.count())
                m_keys.append(list.keyAt(row));
    }
    // Rows are found again from the keys on each redo, so a redo after other edits still takes the
    // same entries.
    void redo() override { m_taken = m_list.takeRows(m_list.rowsOf(m_keys)); }
    void undo() override {
        m_list.putBack(m_taken);
        // The entries taken are given back, so the next redo fills the list of taken entries anew.
        m_taken.clear();
    }

private:
    VideoList& m_list;
    QList<quint64> m_keys;
    QList<VideoList::TakenEntry> m_taken;
};

class Reorder : public QUndoCommand {
public:
    Reorder(VideoList& list, QList<quint64> before, QList<quint64> after, const QString& what)
        : QUndoCommand(what), m_list(list), m_before(std::move(before)), m_after(std::move(after)) {
    }
    void redo() override { m_list.arrange(m_after); }
    void undo() override { m_list.arrange(m_before); }

private:
    VideoList& m_list;
    QList<quint64> m_before;
    QList<quint64> m_after;
};

} // namespace

ListEditHistory::ListEditHistory(VideoList& list, QObject* parent) : QObject(parent), m_list(list) {
    m_stack.setUndoLimit(kEditsKept);
}

void ListEditHistory::remove(const QList<int>& rows, const QString& what) {
    // When no row is in range, nothing is pushed, so the stack holds no empty edit.
    if (std::any_of(rows.begin(), rows.end(),
                    [this](int row) { return row >= 0 && row < m_list.count(); }))
        m_stack.push(new RemoveEntries(m_list, rows, what));
}

void ListEditHistory::beginReorder() {
    m_orderBeforeDrag = m_list.keyOrder();
}

void ListEditHistory::endReorder() {
    QList<quint64> after = m_list.keyOrder();
    // Empty when there was no beginReorder or the list was empty at the start. Clearing afterwards
    // makes a second endReorder push nothing.
    if (!m_orderBeforeDrag.isEmpty() && after != m_orderBeforeDrag)
        m_stack.push(new Reorder(m_list, std::move(m_orderBeforeDrag), std::move(after),
                                 QStringLiteral("Move")));
    m_orderBeforeDrag.clear();
}

void ListEditHistory::moveRows(const QList<int>& rows, int step) {
    QList<quint64> order = m_list.keyOrder();
    QList<bool> moving(order.size(), false);
    for (int row : rows)
        if (row >= 0 && row < order.size())
            moving[row] = true;
    const QList<quint64> before = order;
    // Upwards from the top, downwards from the bottom, so a block moves as one.
    const int count = int(order.size());
    // Example: order A B C D, rows 1 and 2, step -1. B swaps with A, then C swaps with A, giving B
    // C A D. Rows 0 and 1 moving up make no swap, so nothing is pushed. Any step of zero or more
    // moves down.
    for (int i = 0; i < count; ++i) {
        const int row = step < 0 ? i : count - 1 - i;
        const int other = row + (step < 0 ? -1 : 1);
        if (moving[row] && other >= 0 && other < count && !moving[other]) {
            std::swap(order[row], order[other]);
            std::swap(moving[row], moving[other]);
        }
    }
    if (order != before)
        m_stack.push(
            new Reorder(m_list, before, order,
                        step < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down")));
}

QAction* ListEditHistory::createUndoAction(QObject* parent) const {
    return m_stack.createUndoAction(parent, QStringLiteral("&Undo"));
}

} // namespace orvelle
