#pragma once

#include <QString>

#include <functional>

namespace orvelle {

// A result written under a hidden name of its own beside its final name, and moved into
// place in one step only once it is known to be good, so the final name never holds a
// partial file and a good earlier file there is replaced only by a good new one.
// The hidden name shows whose it is: ".NAME.orvelle-HOST-PID-N.tmp.EXT".
class StagedFile {
public:
    // Creates the hidden file, empty, in the folder of `finalPath`; isValid() tells
    // whether that worked and error() why not.
    explicit StagedFile(QString finalPath);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    const QString& finalPath() const { return m_finalPath; }
    const QString& error() const { return m_error; }

    // Moves the file to its final name, replacing what is there in one step. On failure the
    // hidden file is removed and error() says why.
    bool commit();
    // Removes the hidden file; the final name is left as it was.
    void discard();

private:
    QString m_finalPath;
    QString m_path;
    QString m_error;
};

// Removes the hidden files that runs on this machine left in `folder` when they were
// killed: those whose process no longer exists. Files of live runs stay, and so does any
// file for which `keep` answers true.
void RemoveAbandonedStagedFiles(const QString& folder,
                                const std::function<bool(const QString&)>& keep);

} // namespace orvelle
