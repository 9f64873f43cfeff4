#pragma once

#include <QList>
#include <QObject>
#include <QUndoStack>

class QAction;

namespace orvelle {

class VideoList;

// The edits of the list that can be undone: removing entries, clearing the list and
// changing the order. An entry brought back has its key and everything a run said of it, so
// it is the same entry as before. Adding is not an edit of this kind; it is undone by
// removing.
class ListEditHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kEditsKept = 100;

    explicit ListEditHistory(VideoList& list, QObject* parent = nullptr);

    void remove(const QList<int>& rows, const QString& what);
    // The order before a drag is noted when it starts; when the drag ends in another order,
    // that is one edit.
    void beginReorder();
    void endReorder();
    // Moves the listed rows one place up (or down), each past the neighbour that is not moved
    // with it; one edit.
    void moveRows(const QList<int>& rows, int step);

    bool canUndo() const { return m_stack.canUndo(); }
    void undo() { m_stack.undo(); }
    // An "Undo" action that names the edit it undoes and follows whether one is there.
    QAction* createUndoAction(QObject* parent) const;

private:
    VideoList& m_list;
    QUndoStack m_stack;
    QList<quint64> m_orderBeforeDrag;
};

} // namespace orvelle
