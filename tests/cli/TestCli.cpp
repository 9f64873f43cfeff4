#include "support/EncoderFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Drives the real orvelle-cli program.
class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void wrongUsage_data();
    void wrongUsage();
    void help();
    void dryRunPrintsAndWritesNothing();
    void exitStatus();
    void stopEndsTheEncoderAndRemovesPartialOutput();
    void savedChoicesAreTheDefaults();
    void oneEncoderStartPerFile();
    void parallelJobsMatchOneRun();

private:
    struct Finished {
        int code = -1;
        QString out;
        QString err;
    };
    Finished
    runCli(const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    QString clip(const QString& name, int frames = 3, const QSize& size = QSize(96, 64));

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<QTemporaryDir> m_config;
};

void TestCli::init() {
    m_dir.reset(new QTemporaryDir);
    // The window's saved choices live here, apart from the user's own.
    m_config.reset(new QTemporaryDir);
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
}

TestCli::Finished TestCli::runCli(const QStringList& arguments,
                                  const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(ORVELLE_CLI_PROGRAM), arguments);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString TestCli::clip(const QString& name, int frames, const QSize& size) {
    const QString path = m_dir->filePath(name);
    orvelle::test::makeClip(path, QStringLiteral("testsrc"), frames, size);
    return path;
}

void TestCli::wrongUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("no files") << QStringList{QStringLiteral("--text"), QStringLiteral("x")}
                              << "no video files";
    QTest::newRow("kind too large")
        << QStringList{QStringLiteral("--kind"), QStringLiteral("16"), QStringLiteral("a.mp4")}
        << "--kind";
    QTest::newRow("position in other case")
        << QStringList{QStringLiteral("--position=lower-right"), QStringLiteral("a.mp4")}
        << "--position";
    QTest::newRow("colour by name")
        << QStringList{QStringLiteral("--color"), QStringLiteral("red"), QStringLiteral("a.mp4")}
        << "--color";
    QTest::newRow("size zero") << QStringList{QStringLiteral("--size"), QStringLiteral("0"),
                                              QStringLiteral("a.mp4")}
                               << "--size";
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("a.mp4")} << "--bogus";
    QTest::newRow("missing value")
        << QStringList{QStringLiteral("a.mp4"), QStringLiteral("--box")} << "--box";
}

void TestCli::wrongUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const Finished finished = runCli(arguments);
    QCOMPARE(finished.code, 2);
    QVERIFY2(finished.err.contains(says), qPrintable(finished.err));
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestCli::help() {
    const Finished finished = runCli({QStringLiteral("--help")});
    QCOMPARE(finished.code, 0);
    for (const char* option : {"--text", "--kind", "--position", "--font", "--size", "--color",
                               "--box", "--out", "--dry-run"})
        QVERIFY2(finished.out.contains(QLatin1String(option)), option);
}

void TestCli::dryRunPrintsAndWritesNothing() {
    const QString a = clip(QStringLiteral("a.mp4"));
    const QString b = clip(QStringLiteral("b b.avi"));
    const Finished finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("--box=FFFFFF"),
                                      QStringLiteral("a.mp4"), QStringLiteral("b b.avi")});
    QCOMPARE(finished.code, 0);
    const QStringList lines = finished.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QStringLiteral(" -i \"") + a + QStringLiteral("\" -crf 23 -vf ")),
             qPrintable(lines[0]));
    QVERIFY(lines[0].endsWith(QStringLiteral("-preset ultrafast \"") +
                              m_dir->filePath(QStringLiteral("a_Stamped.mp4\""))));
    QVERIFY(lines[1].contains(QStringLiteral("boxcolor=0xFFFFFF@1:box=1\" -q:v 1 \"")));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);
    QVERIFY(QFile::exists(b));
}

void TestCli::exitStatus() {
    clip(QStringLiteral("good.mp4"));
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    Finished finished =
        runCli({QStringLiteral("--out"), QStringLiteral("out"), QStringLiteral("good.mp4")});
    QCOMPARE(finished.code, 0);
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("out/good.mp4"))));
    QVERIFY2(finished.err.contains(QStringLiteral("Done.")), qPrintable(finished.err));

    QFile broken(m_dir->filePath(QStringLiteral("broken.avi")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("garbage");
    broken.close();
    finished = runCli({QStringLiteral("broken.avi"), QStringLiteral("good.mp4")});
    QCOMPARE(finished.code, 1);
    QVERIFY(finished.err.contains(QStringLiteral("1 file could not be stamped")));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("good_Stamped.mp4"))));
}

void TestCli::stopEndsTheEncoderAndRemovesPartialOutput() {
    // Big enough that the encoder is still writing when the stop arrives.
    clip(QStringLiteral("long.avi"), 1500, QSize(1280, 720));
    const QString output = m_dir->filePath(QStringLiteral("long_Stamped.avi"));
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(ORVELLE_CLI_PROGRAM), {QStringLiteral("long.avi")});
    QVERIFY(process.waitForStarted());
    const bool writing = QTest::qWaitFor([&] { return QFileInfo(output).size() > 0; }, 120000);
    if (!writing || process.state() != QProcess::Running)
        QSKIP("the encode ended before it could be stopped");
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(!QFile::exists(output));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("long.avi"))));
    QCOMPARE(QProcess::execute(QStringLiteral("pgrep"), {QStringLiteral("-f"), output}), 1);
}

void TestCli::savedChoicesAreTheDefaults() {
    QDir(m_config->path()).mkdir(QStringLiteral("Kestrana"));
    QFile ini(m_config->filePath(QStringLiteral("Kestrana/Kestrana.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[Orvelle]\nPosition=Center\nCombo6=Stamp filename on all images\nBackground%20Type=2\n"
        "Backcolor=16777215\nFontSize=30\nColor=not a colour\n");
    ini.close();
    clip(QStringLiteral("a.mp4"));
    Finished finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    QVERIFY2(finished.out.contains(
                 QStringLiteral(":text=a.mp4:rate=25:x=(w-tw)/2: y=h/2-(1*lh):fontsize=30:"
                                "fontcolor=0xFF0000:boxcolor=0xFFFFFF@1:box=1")),
             qPrintable(finished.out));
    finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("--position"),
                       QStringLiteral("Upper-left"), QStringLiteral("--kind"), QStringLiteral("0"),
                       QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("a.mp4")});
    QVERIFY2(finished.out.contains(QStringLiteral(":text=Hi:rate=25:fontsize=30:")),
             qPrintable(finished.out));
}

void TestCli::oneEncoderStartPerFile() {
    // An "ffmpeg" first on the PATH that notes each start and hands over to the real one.
    QTemporaryDir bin;
    const QString starts = bin.filePath(QStringLiteral("starts"));
    QFile wrapper(bin.filePath(QStringLiteral("ffmpeg")));
    QVERIFY(wrapper.open(QIODevice::WriteOnly));
    wrapper.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\nexec '%2' \"$@\"\n")
                      .arg(starts, orvelle::test::encoderPath())
                      .toUtf8());
    wrapper.close();
    QVERIFY(wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       bin.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));

    const QStringList files = {QStringLiteral("a.mp4"), QStringLiteral("b.mkv"),
                               QStringLiteral("c.avi")};
    for (const QString& file : files)
        clip(file);
    const Finished finished = runCli(files, environment);
    QCOMPARE(finished.code, 0);
    for (const char* output : {"a_Stamped.mp4", "b_Stamped.mkv", "c_Stamped.avi"})
        QVERIFY(QFile::exists(m_dir->filePath(QLatin1String(output))));
    QFile log(starts);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("started"), files.size());
}

void TestCli::parallelJobsMatchOneRun() {
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    QVERIFY2(!parallel.isEmpty(), "GNU parallel is missing (scripts/setup.sh installs it)");
    const QStringList files = {QStringLiteral("a.mp4"), QStringLiteral("b b.avi"),
                               QStringLiteral("c.mkv"), QStringLiteral("d.mov")};
    for (const QString& file : files)
        clip(file, 5);
    QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("one run")) && dir.mkdir(QStringLiteral("jobs")));
    // Every look option spelled out, as for a machine without saved choices.
    const QStringList look = {
        QStringLiteral("--kind"), QStringLiteral("4"),           QStringLiteral("--text"),
        QStringLiteral("unused"), QStringLiteral("--position"),  QStringLiteral("Center-bottom"),
        QStringLiteral("--font"), QStringLiteral("DejaVu Sans"), QStringLiteral("--size"),
        QStringLiteral("14"),     QStringLiteral("--color"),     QStringLiteral("FFFF00"),
        QStringLiteral("--box"),  QStringLiteral("202020")};

    const Finished single =
        runCli(look + QStringList{QStringLiteral("--out"), QStringLiteral("one run")} + files);
    QCOMPARE(single.code, 0);

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    QProcess jobs;
    jobs.setProcessEnvironment(environment);
    jobs.setWorkingDirectory(m_dir->path());
    jobs.setStandardInputFile(QProcess::nullDevice());
    jobs.start(parallel, QStringList{QStringLiteral("-q"), QStringLiteral("-j2"),
                                     QStringLiteral(ORVELLE_CLI_PROGRAM)} +
                             look +
                             QStringList{QStringLiteral("--out"), QStringLiteral("jobs"),
                                         QStringLiteral("{}"), QStringLiteral(":::")} +
                             files);
    QVERIFY(jobs.waitForFinished(300000));
    QVERIFY2(jobs.exitCode() == 0, jobs.readAllStandardError().constData());

    const auto frameSums = [&](const QString& path) {
        QByteArray sums;
        const int code = orvelle::test::runEncoder(
            {QStringLiteral("-i"), dir.filePath(path), QStringLiteral("-f"),
             QStringLiteral("framemd5"), QStringLiteral("-")},
            &sums);
        return code == 0 ? sums : QByteArray();
    };
    for (const QString& file : files) {
        const QByteArray expected = frameSums(QStringLiteral("one run/") + file);
        QCOMPARE(expected.count("\n0,"), 5);
        QCOMPARE(frameSums(QStringLiteral("jobs/") + file), expected);
    }
}

QTEST_GUILESS_MAIN(TestCli)
#include "TestCli.moc"
