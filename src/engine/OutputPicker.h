#pragma once

#include "platform/FileOps.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

namespace orvelle {

// Chooses where each result of a run goes, so that no result is written onto a queued
// source or onto a result this run has already placed, however their paths are spelled.
class OutputPicker {
public:
    // `isEarlierResult` tells whether a file may be replaced: by default, whether it carries
    // the mark of a result. Any other file keeps its place.
    explicit OutputPicker(std::function<bool(const QString&)> isEarlierResult = {});

    // Remembers a queued source, and the output it is expected to get, before any is picked:
    // a file that must move aside never takes the name another file expects.
    void addSource(quint64 entry, const QString& source, const QString& expectedOutput);

    // The first free name of: `expected`, then NAME_Stamped.EXT, NAME_Stamped_2.EXT, and
    // so on, made from `joined` (folder and source name). The name is then taken.
    QString pick(quint64 entry, const QString& expected, const QString& joined);

    // Whether the path names a queued source, however it is spelled.
    bool isQueuedSource(const QString& path) const;

private:
    bool isFree(quint64 entry, const QString& path) const;

    QSet<FileIdentity> m_sourceFiles;
    QSet<QString> m_sourcePaths;
    QHash<QString, quint64> m_expectedBy;
    QSet<QString> m_taken;
    std::function<bool(const QString&)> m_isEarlierResult;
};

} // namespace orvelle
