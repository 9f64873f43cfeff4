/*
 * Table tests for the path helpers, which work on strings and take a path style where separators
 * matter. Each test function reads its rows and uses QTEST to compare one helper's result with a
 * column. The rows pin down the edge cases: which character separates under each style, where the
 * extension split falls, and how runs of separators collapse.
 */
#include "platform/PathHelpers.h"

#include <QTest>

using namespace orvelle;

// Registers PathStyle with the meta-type system so that it can be a test data column.
Q_DECLARE_METATYPE(orvelle::PathStyle)

class TestPathHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileNameAndFolder_data();
    void fileNameAndFolder();
    void extensions_data();
    void extensions();
    void collapse_data();
    void collapse();
};

void TestPathHelpers::fileNameAndFolder_data() {
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    const auto w = PathStyle::Windows;
    const auto p = PathStyle::Posix;
    // Under Windows style only the backslash separates, and the folder keeps its trailing
    // separator.
    QTest::newRow("drive file") << w << "C:\\clips\\a.mp4"
                                << "a.mp4"
                                << "C:\\clips\\";
    QTest::newRow("bare name") << w << "a.mp4"
                               << "a.mp4"
                               << "";
    QTest::newRow("folder only") << w << "C:\\clips\\"
                                 << ""
                                 << "C:\\clips\\";
    // With no backslash, the whole path is the name and the folder is empty.
    QTest::newRow("forward slash is no separator on Windows") << w << "C:/x/a.mp4"
                                                              << "C:/x/a.mp4"
                                                              << "";
    QTest::newRow("posix file") << p << "/home/u/a.mp4"
                                << "a.mp4"
                                << "/home/u/";
    QTest::newRow("posix root") << p << "/a.mp4"
                                << "a.mp4"
                                << "/";
    QTest::newRow("backslash is a name character on posix") << p << "/v/a\\b.mp4"
                                                            << "a\\b.mp4"
                                                            << "/v/";
}

void TestPathHelpers::fileNameAndFolder() {
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QTEST(FileNameOf(path, style), "name");
    QTEST(FolderOf(path, style), "folder");
}

void TestPathHelpers::extensions_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stripped");
    QTest::addColumn<QString>("extension");
    // The split falls at the last point in the whole path, and the extension is returned without
    // the point.
    QTest::newRow("two points") << "D:\\v.1\\clip.final.mp4"
                                << "D:\\v.1\\clip.final"
                                << "mp4";
    // The point may sit in a folder name, so D:\v.1\clip splits into D:\v and 1\clip.
    QTest::newRow("point in folder only") << "D:\\v.1\\clip"
                                          << "D:\\v"
                                          << "1\\clip";
    // A point at the very start does not begin an extension.
    QTest::newRow("leading point only") << ".mp4"
                                        << ".mp4"
                                        << "";
    QTest::newRow("upper case") << "D:\\v\\Clip.MP4"
                                << "D:\\v\\Clip"
                                << "MP4";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("no point") << "clip"
                              << "clip"
                              << "";
    // These helpers take no style, and the posix path splits the same way.
    QTest::newRow("posix") << "/v/clip.mov"
                           << "/v/clip"
                           << "mov";
}

void TestPathHelpers::extensions() {
    QFETCH(QString, path);
    QTEST(StripExtension(path), "stripped");
    QTEST(ExtensionOf(path), "extension");
}

void TestPathHelpers::collapse_data() {
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const auto w = PathStyle::Windows;
    const auto p = PathStyle::Posix;
    // Written without C++ escapes, C:\\a\\b.mp4 becomes C:\a\b.mp4: a pair of backslashes becomes
    // one.
    QTest::newRow("doubled between parts") << w << "C:\\\\a\\\\b.mp4"
                                           << "C:\\a\\b.mp4";
    // Three backslashes and four both come down to two, so a longer run is not squeezed to one.
    QTest::newRow("three become two") << w << "C:\\a\\\\\\b"
                                      << "C:\\a\\\\b";
    QTest::newRow("four become two") << w << "C:\\a\\\\\\\\b"
                                     << "C:\\a\\\\b";
    // A leading run is made into the two-backslash network prefix, whether it starts with four
    // backslashes or with one.
    QTest::newRow("four leading become two") << w << "\\\\\\\\srv\\share"
                                             << "\\\\srv\\share";
    QTest::newRow("one leading becomes two") << w << "\\srv\\share"
                                             << "\\\\srv\\share";
    // The prefix stays at two while doubled backslashes after it still collapse.
    QTest::newRow("network keeps prefix") << w << "\\\\srv\\\\share\\a"
                                          << "\\\\srv\\share\\a";
    QTest::newRow("only backslashes") << w << "\\\\\\"
                                      << "\\\\";
    QTest::newRow("no backslash") << w << "clip.mp4"
                                  << "clip.mp4";
    QTest::newRow("empty") << w << ""
                           << "";
    // Posix style collapses slashes the same way, but a leading run keeps a single slash, and
    // backslashes are left alone.
    QTest::newRow("posix doubled") << p << "/home//u//a.mp4"
                                   << "/home/u/a.mp4";
    QTest::newRow("posix leading run keeps one") << p << "//home/a"
                                                 << "/home/a";
    QTest::newRow("posix triple inside") << p << "/a///b"
                                         << "/a//b";
    QTest::newRow("posix ignores backslashes") << p << "/a\\\\b"
                                               << "/a\\\\b";
}

void TestPathHelpers::collapse() {
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QTEST(CollapseBackslashes(path, style), "expected");
}

QTEST_GUILESS_MAIN(TestPathHelpers)
#include "TestPathHelpers.moc"
