/*
 * Builds the queue's widgets and connects the buttons, the list view's requests and the folder
 * scanner to handlers that fill, clear and explain the VideoList. Each button handler runs its
 * work as numbered steps of a GuardedProcedure named after the handler. Folder scans go through
 * m_scanner, whose busyChanged drives BusyState::hold. Folders asked for by name wait in
 * m_askedFolders until folderWalked reports them. keepQueueIn takes up the list kept from the last
 * start, then sweeps the folders that list names for abandoned work files on a pool thread.
 */
#include "ui/queue/QueuePanel.h"

#include "engine/BatchRun.h"
#include "filelist/QueueKeeper.h"
#include "filelist/SampleFiles.h"
#include "filelist/StatusText.h"
#include "filelist/VideoExtensions.h"
#include "platform/DataFiles.h"
#include "platform/GuardedProcedure.h"
#include "platform/PathHelpers.h"
#include "platform/StagedFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/BusyState.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/EncoderMessagesDialog.h"
#include "ui/ExistingFolder.h"
#include "ui/ListStatusLine.h"
#include "ui/StartupSteps.h"
#include "ui/VideoListView.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QThreadPool>

namespace orvelle {

namespace {

// Where the window's reports say a failure happened.
QString formLocation(const char* procedure) {
    // The location pairs the window's design name with the handler name passed in, such as
    // "PushButton1_Click".
    return errorLocation("Form1", procedure);
}

// Both letter cases: the file dialog matches patterns as the file system spells names.
QString videoFilter() {
    QStringList lower;
    QStringList upper;
    for (const QString& extension : videoExtensions()) {
        lower.append(QStringLiteral("*.") + extension);
        upper.append(QStringLiteral("*.") + extension.toUpper());
    }
    // For example, extensions mp4 and avi give "Supported Video Files (*.mp4 *.avi *.MP4 *.AVI)".
    return QStringLiteral("Supported Video Files (%1 %2)")
        .arg(lower.join(QLatin1Char(' ')), upper.join(QLatin1Char(' ')));
}

// The first answer to "Add All Video(s) In Folder": every extension the file dialog lists.
QString videoFilesAnswer() {
    // For example, extensions mp4 and avi give "Video files (mp4 avi)".
    return QStringLiteral("Video files (%1)").arg(videoExtensions().join(QLatin1Char(' ')));
}

// Also an answer stored by a version that listed other extensions.
bool meansVideoFiles(const QString& answer) {
    // Only the prefix is matched, so the answer means videos whatever list of extensions follows
    // it.
    return answer.startsWith(QStringLiteral("Video files ("));
}

} // namespace

QueuePanel::QueuePanel(SettingsStore& settings, Dialogs& dialogs, ErrorReporter& reporter,
                       BusyState& busy, const QString& title, const QString& programFolder,
                       std::function<QString()> outputFolder, QWidget& window)
    : m_settings(settings), m_dialogs(dialogs), m_reporter(reporter), m_busy(busy), m_title(title),
      m_programFolder(programFolder), m_outputFolder(std::move(outputFolder)), m_window(window) {
    // The lambda asks the busy state on every call, so the view always sees the current state.
    m_view = new VideoListView(
        m_list, [this] { return m_busy.isBusy(); }, m_programFolder);
    m_view->setObjectName(QStringLiteral("ListView1"));
    m_list.setStatusHeaderText(QStringLiteral("Status"));
    m_statusLine = new ListStatusLine(m_list);
    m_addFilesButton = button("PushButton1", QStringLiteral("Add &Video File(s)"));
    m_addFolderButton = button("PushButton3", QStringLiteral("Add All Video(s) &In Folder"));
    m_clearListButton = button("PushButton7", QStringLiteral("Clear &List"));
    m_loadSamplesButton = button("PushButton8", QStringLiteral("Load Sample/&Example Files"));
    m_listKeys = named<QLabel>("ListKeys");
    m_listKeys->setText(
        QStringLiteral("Del removes \u00b7 Ctrl+Z undoes \u00b7 right-click: more"));
    m_listKeys->setWordWrap(true);
    describe({
        {m_addFilesButton, "Add Video Files", "Chooses video files to add to the list"},
        {m_addFolderButton, "Add All Videos In Folder",
         "Adds the files of one extension from a folder and every folder below it"},
        {m_clearListButton, "Clear List", "Removes every file from the list"},
        {m_loadSamplesButton, "Load Sample/Example Files",
         "Adds the sample videos that come with the program"},
        {m_view, "Video list", nullptr},
        {m_listKeys, "List keys",
         "Delete removes the selected files, Ctrl+Z undoes the last removal, clearing or move; "
         "the right mouse button opens the list's menu"},
    });
    connect(m_addFilesButton, &QPushButton::clicked, this, &QueuePanel::addFilesClicked);
    connect(m_addFolderButton, &QPushButton::clicked, this, &QueuePanel::addFolderClicked);
    connect(m_clearListButton, &QPushButton::clicked, this, &QueuePanel::clearListClicked);
    connect(m_loadSamplesButton, &QPushButton::clicked, this, &QueuePanel::loadSamplesClicked);
    connect(m_view, &VideoListView::folderWanted, this, &QueuePanel::showFolder);
    connect(m_view, &VideoListView::encoderMessagesWanted, this, &QueuePanel::showEncoderMessages);
    connect(m_view, &VideoListView::pathsDropped, this, &QueuePanel::queueDropped);
    // While a scan works, the window's busy state is held through this connection.
    connect(&m_scanner, &FolderScanner::busyChanged, &busy, &BusyState::hold);
    // folderWalked reacts only to folders recorded in m_askedFolders; it ignores every other
    // folder.
    connect(&m_scanner, &FolderScanner::folderWalked, this, &QueuePanel::folderWalked);
}

// Defined here, where QueueKeeper is a complete type, so the unique_ptr can delete it.
QueuePanel::~QueuePanel() = default;

std::optional<QString> QueuePanel::subjectEntry() const {
    // An empty list answers nothing without asking the view.
    return m_list.count() == 0 ? std::nullopt : m_view->subjectEntry();
}

void QueuePanel::restore(GuardedProcedure& load) {
    using namespace startup;
    QString snapshot;
    load.step(ReadSnapshot, [&] { snapshot = m_settings.ReadSetting(keys::Snapshot); });
    // When nothing is stored under keys::Snapshot, the sample list is built from the program's
    // Samples data and stored; loadSamplesClicked reads it back later.
    if (snapshot.isEmpty())
        load.step(BuildSnapshot, [this] {
            m_settings.WriteSetting(keys::Snapshot,
                                    BuildSampleList(dataFile(QStringLiteral("Samples"))));
        });
    load.step(ListHeader, [this] { m_list.setHeaderText(QStringLiteral(" Video File(s)")); });
    load.step(ListColumnWidth, [this] {
        // The width is kept in twips, at 1440 per inch, and scaled by the view's horizontal DPI.
        // For example, 2880 twips at 96 DPI gives 2880*96/1440 = 192 pixels, with integer division
        // rounding down.
        m_view->setColumnWidth(0, VideoListView::kColumnTwips * m_view->logicalDpiX() / 1440);
    });
}

void QueuePanel::keepQueueIn(const QString& file) {
    m_keeper = std::make_unique<QueueKeeper>(m_list, file);
    const std::optional<QList<QueuedEntry>> restored = m_keeper->restore();
    // An empty setAside means no unreadable list was moved aside, so no warning is queued.
    if (const QString aside = m_keeper->setAside(); !aside.isEmpty())
        // Said once the window is up, never in the middle of its start.
        QMetaObject::invokeMethod(
            this,
            [this, aside] {
                m_dialogs.message(m_title,
                                  QStringLiteral("The list kept from the last run could not be "
                                                 "read, so the list starts empty. Its file is "
                                                 "kept as %1.")
                                      .arg(QDir::toNativeSeparators(aside)),
                                  Dialogs::Icon::Warning);
            },
            Qt::QueuedConnection);
    // When there is no list or an empty one, nothing is swept, announced or counted.
    if (!restored || restored->isEmpty())
        return;
    // The sweep starts before the signal and the status text, and neither waits for it.
    removeAbandonedWorkFiles(*restored);
    Q_EMIT queueTakenUp();
    // For example, 12 restored entries of which 5 have a stamped status give restoredQueueText(12,
    // 5).
    const auto stamped =
        std::count_if(restored->cbegin(), restored->cend(),
                      [](const QueuedEntry& entry) { return isStamped(entry.status); });
    m_statusLine->say(restoredQueueText(int(restored->size()), int(stamped)));
}

void QueuePanel::removeAbandonedWorkFiles(const QList<QueuedEntry>& restored) const {
    // A run killed midway leaves its hidden files where its results were going: beside the
    // sources, in the chosen folder or where a result went before.
    QSet<QString> folders{m_outputFolder()};
    QSet<QString> sources;
    for (const QueuedEntry& entry : restored) {
        sources.insert(entry.path);
        // Each source's own folder always goes in; an output folder goes in only when the entry
        // recorded one.
        folders.insert(FolderOf(entry.path));
        if (!entry.output.isEmpty())
            folders.insert(FolderOf(entry.output));
    }
    // An empty string among the folders is dropped, so no sweep is asked of it.
    folders.remove(QString());
    // Folders may be slow to list (a network share): the window does not wait for them.
    QThreadPool::globalInstance()->start([folders, sources] {
        for (const QString& folder : folders)
            RemoveAbandonedStagedFiles(
                folder, [&sources](const QString& path) { return sources.contains(path); });
    });
}

bool QueuePanel::chooseFilesToStamp(RunSnapshot& snapshot) {
    QSet<quint64> stamped;
    for (int row = 0; row < m_list.count(); ++row)
        if (isStamped(m_list.fileStatusAt(row)))
            stamped.insert(m_list.keyAt(row));
    // With nothing stamped, the snapshot goes on unchanged and no question is asked.
    if (stamped.isEmpty())
        return true;
    // For example, 3 stamped files out of 10 ask "3 of the 10 files in the list are stamped
    // already...".
    const std::optional<bool> again = m_dialogs.askBetweenOrCancel(
        m_title,
        QStringLiteral("%1 of the %2 files in the list are stamped already. Stamp them again, "
                       "or only the rest?")
            .arg(stamped.size())
            .arg(m_list.count()),
        QStringLiteral("Stamp &All Again"), QStringLiteral("Only the &Rest"));
    // No answer means Cancel and stops the run; true keeps every file in the snapshot.
    if (!again)
        return false;
    if (*again)
        return true;
    // Stamped files are matched by key against the snapshot's own files and removed from it.
    snapshot.files.removeIf([&](const QueuedFile& file) { return stamped.contains(file.key); });
    // When every file was stamped, nothing is left to run, so the run is refused after saying so.
    if (snapshot.files.isEmpty()) {
        showMessage(QStringLiteral("Every file of the list is stamped already."));
        return false;
    }
    return true;
}

void QueuePanel::stopScanning() {
    m_scanner.stop();
}

void QueuePanel::addFilesClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton1_Click"));
    QStringList chosen;
    click.step(2, [&] {
        // existingFolder picks the starting folder from these candidates, with the output folder
        // last.
        chosen = m_dialogs.openFiles(
            QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files"),
            videoFilter(),
            existingFolder({m_settings.ReadSetting(keys::LastFileFolder),
                            m_settings.ReadSetting(keys::LastFolder), m_outputFolder()}));
    });
    // The folder of the first chosen file is stored before any file is added.
    if (!chosen.isEmpty())
        m_settings.WriteSetting(keys::LastFileFolder, QFileInfo(chosen.first()).absolutePath());
    // A single file is added as chosen; several are added in one call after their backslash runs
    // are collapsed.
    if (chosen.size() == 1) {
        click.step(4, [&] { m_list.AddEntry(chosen.first()); });
    } else if (chosen.size() > 1) {
        click.step(6, [&] {
            QStringList cleaned;
            for (const QString& path : std::as_const(chosen))
                cleaned.append(CollapseBackslashes(path));
            m_list.AddEntries(cleaned);
        });
    }
}

void QueuePanel::addFolderClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton3_Click"));
    QString extension;
    click.step(2, [&] {
        // When nothing is stored, the video-files answer is the default.
        QString stored = m_settings.ReadSetting(keys::Extension, videoFilesAnswer());
        // A stored video-files answer is replaced by the current one, so the dialog lists today's
        // extensions.
        if (meansVideoFiles(stored))
            stored = videoFilesAnswer();
        // Cancel becomes an empty text, which ends the handler at the next check; the two offered
        // answers are all videos and every file.
        extension =
            m_dialogs
                .askText(m_title,
                         QStringLiteral("Enter file extension to load:\r\r(* for all files, txt "
                                        "for all txt files, doc for all doc files, etc.)"),
                         stored, {videoFilesAnswer(), QStringLiteral("*")})
                .value_or(QString());
    });
    if (extension.isEmpty())
        return;
    // The extension is stored before the folder is asked for, so it is kept even if the folder
    // choice is cancelled.
    click.step(4, [&] { m_settings.WriteSetting(keys::Extension, extension); });
    QString folder;
    click.step(6, [&] {
        folder = m_dialogs.chooseFolder(
            QStringLiteral("Please select folder:"),
            existingFolder({m_settings.ReadSetting(keys::LastFolder), m_outputFolder()}));
    });
    if (folder.isEmpty())
        return;
    click.step(8, [&] { m_settings.WriteSetting(keys::LastFolder, folder); });
    // The scan holds the busy state until its last file is listed.
    click.step(12, [&] {
        // The video-files answer is recorded as an empty extension, which folderWalked reads as
        // videos.
        m_askedFolders.append({folder, meansVideoFiles(extension) ? QString() : extension});
        // Videos are scanned with pattern "*" and the videos-only filter; any other answer is used
        // as the pattern, as asked.
        if (meansVideoFiles(extension))
            m_scanner.queueFolder(folder, QStringLiteral("*"), FolderScanner::Filter::VideosOnly,
                                  FolderScanner::Pointer::Busy);
        else
            m_scanner.queueFolder(folder, extension, FolderScanner::Filter::AsAsked,
                                  FolderScanner::Pointer::Busy);
    });
}

void QueuePanel::folderWalked(const QString& folder, int found) {
    // Only the first record for this folder is taken, so asking for one folder twice leaves one
    // record for each walk.
    const auto asked = std::find_if(m_askedFolders.begin(), m_askedFolders.end(),
                                    [&](const AskedFolder& one) { return one.folder == folder; });
    // A folder that was not asked for by name, such as one dropped or opened with, ends here
    // without a message.
    if (asked == m_askedFolders.end())
        return;
    // The extension is copied out because erase invalidates the iterator.
    const QString extension = asked->extension;
    m_askedFolders.erase(asked);
    // Anything found shows up in the list, so only an empty walk is reported.
    if (found > 0)
        return;
    // A folder asked for by name that gave nothing says so; a dropped one is seen in the list.
    const QString where = QDir::toNativeSeparators(folder);
    // An empty extension says "No videos…", "*" says "No files…", and "mp4" says "No files ending
    // in .mp4…".
    if (extension.isEmpty())
        showMessage(QStringLiteral("No videos were found in %1.").arg(where));
    else if (extension == QStringLiteral("*"))
        showMessage(QStringLiteral("No files were found in %1.").arg(where));
    else
        showMessage(
            QStringLiteral("No files ending in .%1 were found in %2.").arg(extension, where));
}

// With more than kClearWithoutAsking entries (21 or more) and nothing busy, the list clears only
// if the user picks Clear List; while busy it clears without asking.
void QueuePanel::clearListClicked() {
    // A long list took work to gather: the user says so before it goes (and can undo it).
    if (!m_busy.isBusy() && m_list.count() > kClearWithoutAsking &&
        !m_dialogs.askBetween(
            m_title, QStringLiteral("Remove all %1 files from the list?").arg(m_list.count()),
            QStringLiteral("Clear List"), QStringLiteral("Keep")))
        return;
    GuardedProcedure(m_reporter, formLocation("PushButton7_Click")).step(2, [this] {
        m_view->Clear();
    });
}

void QueuePanel::loadSamplesClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton8_Click"));
    // step's result tells whether the adding finished; only then is the user asked about opening
    // the folder.
    const bool loaded = click.step(2, [&] {
        // Only the paths SamplesToLoad returns for the stored snapshot and the current list are
        // added.
        for (const QString& path : SamplesToLoad(m_settings.ReadSetting(keys::Snapshot), m_list))
            m_list.AddEntry(path);
    });
    if (!loaded)
        return;
    click.step(4, [&] {
        const bool open = m_dialogs.askYesNo(
            m_title, QStringLiteral("Would you like this software to open the folder where these "
                                    "sample files are stored (so that you can view them before "
                                    "working with them)?"));
        if (open)
            showFolder(dataFile(QStringLiteral("Samples")));
    });
}

void QueuePanel::openWith(const QStringList& paths) {
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Each path is made absolute and cleaned: from working folder /work, "clips/../a.mp4"
        // becomes "/work/a.mp4".
        const QString whole = QDir::cleanPath(info.absoluteFilePath());
        // Folders are not recorded in m_askedFolders, so an empty one is not reported.
        if (info.isDir())
            m_scanner.queueFolder(whole, QStringLiteral("*"), FolderScanner::Filter::VideosOnly,
                                  FolderScanner::Pointer::Busy);
        else
            m_scanner.queueFile(whole);
    }
}

void QueuePanel::queueDropped(const QStringList& paths) {
    // A drop holds no busy state.
    for (const QString& path : paths) {
        // Unlike openWith, paths go in as given, and folders use "*" with the scanner's default
        // filter and pointer.
        if (QFileInfo(path).isDir())
            m_scanner.queueFolder(path, QStringLiteral("*"));
        else
            m_scanner.queueFile(path);
    }
}

void QueuePanel::showEncoderMessages(quint64 key) {
    // A key that is no longer in the list shows nothing.
    const int row = m_list.rowOf(key);
    if (row < 0)
        return;
    // The dialog that shows these messages is a child of the window, which owns it; the panel
    // keeps no pointer to it.
    const QByteArray messages =
        m_list.index(row).data(VideoList::EncoderMessagesRole).toByteArray();
    (new EncoderMessagesDialog(m_list.pathAt(row), messages, &m_window))->show();
}

void QueuePanel::showFolder(const QString& folder) {
    if (!m_dialogs.openFolder(folder))
        showMessage(QStringLiteral("No file manager could open the folder %1.").arg(folder));
}

void QueuePanel::showMessage(const QString& text) {
    m_dialogs.message(m_title, text, Dialogs::Icon::None);
}

QString QueuePanel::dataFile(const QString& name) const {
    return dataFilePath(m_programFolder, name);
}

} // namespace orvelle
