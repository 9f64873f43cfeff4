#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QTemporaryDir;

namespace orvelle::test {

// Small files and file lists for tests that build a tree of their own.

// Makes an empty file at `relative` below `dir`, with the folders it needs; answers its path.
QString touch(const QTemporaryDir& dir, const QString& relative);
// A list of texts from UTF-8 literals.
QStringList names(std::initializer_list<const char*> texts);
// A digest of a file's bytes, for telling whether two files are the same; empty when the file
// cannot be read.
QByteArray fileDigest(const QString& path);

} // namespace orvelle::test
