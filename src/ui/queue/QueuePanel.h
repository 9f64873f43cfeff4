#pragma once

#include "filelist/FolderScanner.h"
#include "filelist/QueueStore.h"
#include "filelist/VideoList.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace orvelle {

class BusyState;
class Dialogs;
class ErrorReporter;
class GuardedProcedure;
class ListStatusLine;
class QueueKeeper;
class SettingsStore;
class VideoListView;
struct RunSnapshot;

// The queue's part of the window: the list and its buttons, the line under it, the ways of
// filling it (buttons, drops, "Open with"), the list kept between starts, and the question
// whether files stamped already are stamped again.
class QueuePanel : public QObject {
    Q_OBJECT
public:
    // "Clear List" asks first when the list holds more entries than this.
    static constexpr int kClearWithoutAsking = 20;

    // `outputFolder` gives the chosen output folder, where the choosers open when no folder
    // of their own is known.
    QueuePanel(SettingsStore& settings, Dialogs& dialogs, ErrorReporter& reporter, BusyState& busy,
               const QString& title, const QString& programFolder,
               std::function<QString()> outputFolder, QWidget& window);
    ~QueuePanel() override;

    VideoList& videoList() { return m_list; }
    VideoListView* view() const { return m_view; }
    ListStatusLine* statusLine() const { return m_statusLine; }
    QLabel* listKeys() const { return m_listKeys; }
    QPushButton* addFilesButton() const { return m_addFilesButton; }
    QPushButton* addFolderButton() const { return m_addFolderButton; }
    QPushButton* clearListButton() const { return m_clearListButton; }
    QPushButton* loadSamplesButton() const { return m_loadSamplesButton; }
    // The entry a preview and the stamp text show: nothing while the list is empty.
    std::optional<QString> subjectEntry() const;

    // Start-up: the record of the sample files, the list's header and column.
    void restore(GuardedProcedure& load);
    // Keeps the list in `file` from now on, as it changes, and takes up the list that the
    // last start left there.
    void keepQueueIn(const QString& file);
    // What keeps it, once keepQueueIn() was called.
    QueueKeeper* queueKeeper() { return m_keeper.get(); }
    // Queues files given to the program, as a file manager's "Open with" does; a folder
    // queues the videos of its tree, as "Add All Video(s) In Folder" finds them.
    void openWith(const QStringList& paths);
    // With some files of the list stamped already, asks whether to stamp them again; false
    // when nothing is left to stamp.
    bool chooseFilesToStamp(RunSnapshot& snapshot);
    // Stops a folder scan going on.
    void stopScanning();

    void addFilesClicked();
    void addFolderClicked();
    // Empties the list; a long list only once the user said so.
    void clearListClicked();
    void loadSamplesClicked();
    // Opens a folder in the file manager, and says so when none could.
    void showFolder(const QString& folder);

Q_SIGNALS:
    // A list kept from the last start was taken up.
    void queueTakenUp();

private:
    // Queues what a file manager dropped: files as they are, folders with every file.
    void queueDropped(const QStringList& paths);
    void showEncoderMessages(quint64 key);
    void showMessage(const QString& text);
    // Removes the hidden files that a run of the restored list left when it was killed.
    void removeAbandonedWorkFiles(const QList<QueuedEntry>& restored) const;
    // A folder scan asked for with "Add All Video(s) In Folder" has ended.
    void folderWalked(const QString& folder, int found);
    QString dataFile(const QString& name) const;

    SettingsStore& m_settings;
    Dialogs& m_dialogs;
    ErrorReporter& m_reporter;
    BusyState& m_busy;
    const QString& m_title;
    QString m_programFolder;
    std::function<QString()> m_outputFolder;
    QWidget& m_window;
    VideoList m_list;
    // Fills the list from folder trees; declared after the list, so it ends first.
    FolderScanner m_scanner{m_list};
    std::unique_ptr<QueueKeeper> m_keeper;
    VideoListView* m_view = nullptr;
    // Under the list: its counts and what it last had to say; no design name.
    ListStatusLine* m_statusLine = nullptr;
    // The keys that edit the list; no design name.
    QLabel* m_listKeys = nullptr;
    QPushButton* m_addFilesButton = nullptr;
    QPushButton* m_addFolderButton = nullptr;
    QPushButton* m_clearListButton = nullptr;
    QPushButton* m_loadSamplesButton = nullptr;
    // Folders asked for by name, with the extension asked (empty: videos), until walked.
    struct AskedFolder {
        QString folder;
        QString extension;
    };
    QList<AskedFolder> m_askedFolders;
};

} // namespace orvelle
