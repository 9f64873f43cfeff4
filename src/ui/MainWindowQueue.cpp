// The list kept between starts, and a run over a list that is partly stamped.
#include "ui/MainWindow.h"

#include "filelist/QueueKeeper.h"
#include "filelist/StatusText.h"
#include "ui/Dialogs.h"
#include "ui/ListStatusLine.h"

#include <QSet>

namespace orvelle {

void MainWindow::keepQueueIn(const QString& file) {
    m_queueKeeper = std::make_unique<QueueKeeper>(m_videoList, file);
    const std::optional<QList<QueuedEntry>> restored = m_queueKeeper->restore();
    if (!restored || restored->isEmpty())
        return;
    // The stamp text previews a file of the list taken up, as start-up does with its list.
    refreshStampText(false);
    const auto stamped =
        std::count_if(restored->cbegin(), restored->cend(),
                      [](const QueuedEntry& entry) { return isStamped(entry.status); });
    m_listStatusLine->say(restoredQueueText(int(restored->size()), int(stamped)));
}

bool MainWindow::chooseFilesToStamp(RunSnapshot& snapshot) {
    QSet<quint64> stamped;
    for (int row = 0; row < m_videoList.count(); ++row)
        if (isStamped(m_videoList.statusOf(row)))
            stamped.insert(m_videoList.keyAt(row));
    if (stamped.isEmpty())
        return true;
    const bool again = m_dialogs.askBetween(
        m_applicationTitle,
        QStringLiteral("%1 of the %2 files in the list are stamped already. Stamp them again, "
                       "or only the rest?")
            .arg(stamped.size())
            .arg(m_videoList.count()),
        QStringLiteral("Stamp &All Again"), QStringLiteral("Only the &Rest"));
    if (again)
        return true;
    snapshot.files.removeIf([&](const QueuedFile& file) { return stamped.contains(file.key); });
    if (snapshot.files.isEmpty()) {
        showMessage(QStringLiteral("Every file of the list is stamped already."));
        return false;
    }
    return true;
}

} // namespace orvelle
