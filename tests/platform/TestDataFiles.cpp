/*
 * Checks how dataFilePath finds a data file or folder for a program installed in PREFIX/bin. A
 * copy beside the program wins, one under share/orvelle comes next, and when neither exists the
 * path beside the program is returned. Each row places files in a fresh tree and compares the
 * result with the expected path.
 */
#include "platform/DataFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvelle;

// An installed tree: PREFIX/bin holds the program, PREFIX/share/orvelle its data.
class TestDataFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void lookup_data();
    void lookup();

private:
    void place(const QString& folder, const QString& name);
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestDataFiles::init() {
    m_dir.reset(new QTemporaryDir);
    // The bin folder always exists, because the lookup starts from it.
    QDir().mkpath(m_dir->filePath(QStringLiteral("bin")));
}

void TestDataFiles::place(const QString& folder, const QString& name) {
    const QString path = m_dir->filePath(folder + QLatin1Char('/') + name);
    // A name ending in '/' makes a folder instead of a file, for the rows about data folders.
    if (name.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestDataFiles::lookup_data() {
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside only") << "HAND-M.CUR"
                                 << ""
                                 << "HAND-M.CUR"
                                 << "bin/HAND-M.CUR";
    QTest::newRow("installed only") << ""
                                    << "HAND-M.CUR"
                                    << "HAND-M.CUR"
                                    << "share/orvelle/HAND-M.CUR";
    QTest::newRow("beside wins") << "drag.ico"
                                 << "drag.ico"
                                 << "drag.ico"
                                 << "bin/drag.ico";
    // When the name is found nowhere, the path beside the program is returned even though nothing
    // is there.
    QTest::newRow("nowhere: beside") << ""
                                     << ""
                                     << "drag.ico"
                                     << "bin/drag.ico";
    // Names may include subfolders.
    QTest::newRow("file in a subfolder") << ""
                                         << "x/o.cjs"
                                         << "x/o.cjs"
                                         << "share/orvelle/x/o.cjs";
    QTest::newRow("installed folder") << ""
                                      << "Samples/"
                                      << "Samples"
                                      << "share/orvelle/Samples";
    // A folder beside the program wins even when it is empty.
    QTest::newRow("empty folder beside wins") << "Samples/"
                                              << "Samples/"
                                              << "Samples"
                                              << "bin/Samples";
}

void TestDataFiles::lookup() {
    QFETCH(QString, beside);
    QFETCH(QString, installed);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    if (!beside.isEmpty())
        place(QStringLiteral("bin"), beside);
    if (!installed.isEmpty())
        place(QStringLiteral("share/orvelle"), installed);
    // The lookup is given the bin folder, and the expected path is made relative to the tree's
    // root.
    QCOMPARE(dataFilePath(m_dir->filePath(QStringLiteral("bin")), name), m_dir->filePath(expected));
}

QTEST_MAIN(TestDataFiles)
#include "TestDataFiles.moc"
