// The ways of filling the video list from the window's buttons.
#include "ui/MainWindow.h"

#include "filelist/SampleFiles.h"
#include "filelist/VideoExtensions.h"
#include "platform/GuardedProcedure.h"
#include "platform/PathHelpers.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace orvelle {

namespace {

// Both letter cases: the file dialog matches patterns as the file system spells names.
QString videoFilter() {
    // With extensions mp4 and avi, the two lists become "*.mp4 *.avi" and "*.MP4 *.AVI", and the
    // filter reads "Supported Video Files (*.mp4 *.avi *.MP4 *.AVI)".
    QStringList lower;
    QStringList upper;
    for (const QString& extension : videoExtensions()) {
        lower.append(QStringLiteral("*.") + extension);
        upper.append(QStringLiteral("*.") + extension.toUpper());
    }
    return QStringLiteral("Supported Video Files (%1 %2)")
        .arg(lower.join(QLatin1Char(' ')), upper.join(QLatin1Char(' ')));
}

// The first answer to "Add All Video(s) In Folder": every extension the file dialog lists.
QString videoFilesAnswer() {
    // The answer is built from the current extension list on each call and begins with "Video
    // files (", so meansVideoFiles accepts it; it is offered next to "*" as a ready answer.
    return QStringLiteral("Video files (%1)").arg(videoExtensions().join(QLatin1Char(' ')));
}

// Also an answer stored by a version that listed other extensions.
bool meansVideoFiles(const QString& answer) {
    // Only the prefix is compared, so any answer of this form, whatever extensions follow it,
    // counts as the video choice in both steps of addFolderClicked that test it.
    return answer.startsWith(QStringLiteral("Video files ("));
}

} // namespace

void MainWindow::addFilesClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton1_Click"));
    QStringList chosen;
    // The dialog starts in the first of these that is a non-empty, existing directory: the last
    // file folder, then the last folder, then the output folder box. If none qualifies,
    // existingFolder falls back to the home folder.
    click.step(2, [&] {
        chosen = m_dialogs.openFiles(
            QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files"),
            videoFilter(),
            existingFolder({m_settings.ReadSetting(keys::LastFileFolder),
                            m_settings.ReadSetting(keys::LastFolder), m_outputFolderEdit->text()}));
    });
    // The folder of the first chosen file is remembered before any file is added; a cancelled
    // dialog returns no files and leaves the stored folder as it was.
    if (!chosen.isEmpty())
        m_settings.WriteSetting(keys::LastFileFolder, QFileInfo(chosen.first()).absolutePath());
    // One file goes to AddEntry as the dialog returned it; several files are passed through
    // CollapseBackslashes and handed to AddEntries in a single call.
    if (chosen.size() == 1) {
        click.step(4, [&] { m_videoList.AddEntry(chosen.first()); });
    } else if (chosen.size() > 1) {
        click.step(6, [&] {
            QStringList cleaned;
            for (const QString& path : std::as_const(chosen))
                cleaned.append(CollapseBackslashes(path));
            m_videoList.AddEntries(cleaned);
        });
    }
}

void MainWindow::addFolderClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton3_Click"));
    QString extension;
    click.step(2, [&] {
        // A stored answer of the video form is replaced by the current one, so the dialog shows
        // the present extension list instead of the stored text.
        QString stored = m_settings.ReadSetting(keys::Extension, videoFilesAnswer());
        if (meansVideoFiles(stored))
            stored = videoFilesAnswer();
        // A cancelled dialog gives no value, which becomes an empty string and ends the click
        // below before anything is stored.
        extension =
            m_dialogs
                .askText(m_applicationTitle,
                         QStringLiteral("Enter file extension to load:\r\r(* for all files, txt "
                                        "for all txt files, doc for all doc files, etc.)"),
                         stored, {videoFilesAnswer(), QStringLiteral("*")})
                .value_or(QString());
    });
    if (extension.isEmpty())
        return;
    // The answer is stored before the folder is asked for, so cancelling the folder dialog still
    // keeps it as the next default.
    click.step(4, [&] { m_settings.WriteSetting(keys::Extension, extension); });
    QString folder;
    click.step(6, [&] {
        folder = m_dialogs.chooseFolder(
            QStringLiteral("Please select folder:"),
            existingFolder({m_settings.ReadSetting(keys::LastFolder), m_outputFolderEdit->text()}));
    });
    if (folder.isEmpty())
        return;
    click.step(8, [&] { m_settings.WriteSetting(keys::LastFolder, folder); });
    // The scan holds the busy pointer until its last file is listed.
    click.step(12, [&] {
        // The video answer scans with the pattern "*" and the VideosOnly filter; any other text,
        // such as "txt" or "*", is passed as the pattern with the AsAsked filter.
        if (meansVideoFiles(extension))
            m_scanner.queueFolder(folder, QStringLiteral("*"), FolderScanner::Filter::VideosOnly,
                                  FolderScanner::Pointer::Busy);
        else
            m_scanner.queueFolder(folder, extension, FolderScanner::Filter::AsAsked,
                                  FolderScanner::Pointer::Busy);
    });
}

void MainWindow::loadSamplesClicked() {
    GuardedProcedure click(m_reporter, formLocation("PushButton8_Click"));
    // The question about opening the samples folder is asked only when step returns true for this
    // loading step.
    const bool loaded = click.step(2, [&] {
        for (const QString& path :
             SamplesToLoad(m_settings.ReadSetting(keys::Snapshot), m_videoList))
            m_videoList.AddEntry(path);
    });
    if (!loaded)
        return;
    click.step(4, [&] {
        const bool open = m_dialogs.askYesNo(
            m_applicationTitle,
            QStringLiteral("Would you like this software to open the folder where these "
                           "sample files are stored (so that you can view them before "
                           "working with them)?"));
        if (open)
            showFolder(dataFile(QStringLiteral("Samples")));
    });
}

void MainWindow::openWith(const QStringList& paths) {
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Each path is made absolute and cleaned, so a relative "./a/../b.mp4" reaches the scanner
        // as the full path to b.mp4; folders are scanned for videos with the busy pointer shown.
        const QString whole = QDir::cleanPath(info.absoluteFilePath());
        if (info.isDir())
            m_scanner.queueFolder(whole, QStringLiteral("*"), FolderScanner::Filter::VideosOnly,
                                  FolderScanner::Pointer::Busy);
        else
            m_scanner.queueFile(whole);
    }
}

void MainWindow::queueDropped(const QStringList& paths) {
    // A drop shows no busy pointer.
    for (const QString& path : paths) {
        // Unlike in openWith, dropped paths are queued exactly as given, and folders use
        // queueFolder's default values for its remaining parameters.
        if (QFileInfo(path).isDir())
            m_scanner.queueFolder(path, QStringLiteral("*"));
        else
            m_scanner.queueFile(path);
    }
}

} // namespace orvelle
