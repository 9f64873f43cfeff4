/*
 * Runs the built command-line stamping program as a child process and checks its exit codes, its
 * error text, the command lines of its dry runs and the files it writes. Every test gets a fresh
 * working folder and a fresh config home from init, while initTestCase makes the shared pictures
 * once for the whole run. runCli runs the program to its end in the working folder and hands back
 * its code and both outputs. Results are judged through the encoder: frameSums counts frames,
 * likeness measures PSNR, and unlikeResult joins the two into a reason or an empty string.
 * startLongEncode starts a slow run and waits for its hidden partial outputs, so the stop and kill
 * tests have an encode in flight to act on.
 */
#include "support/EncoderFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <sys/stat.h>

// Drives the real orvelle-cli program.
class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before every data function, so the data rows can already name the pictures made
    // here.
    void initTestCase();
    // Runs before each test function and each of its data rows, so no test sees another's files or
    // saved choices.
    void init();
    // Each row is a set of arguments the program must refuse, with the text its error output must
    // contain.
    void wrongUsage_data();
    void wrongUsage();
    void help();
    void coloursKeepTheirChannels();
    void dryRunIsAJobList_data();
    void dryRunIsAJobList();
    void exitStatus();
    // Rows pair a number of parallel jobs with the signal used to stop the run.
    void stopEndsTheEncoderAndKeepsTheEarlierResult_data();
    void stopEndsTheEncoderAndKeepsTheEarlierResult();
    void jobsStampAsOneAtATime();
    void specialFilesAreRefusedByName();
    void encoderDiesWithAKilledRun();
    void savedChoicesAreTheDefaults();
    void savedRunningKindAndMilliseconds();
    void previewIsTheFirstFrameOfARun_data();
    void previewIsTheFirstFrameOfARun();
    void previewNeverWritesOntoAVideo();
    void oneEncoderStartPerFile();
    void parallelJobsMatchOneRun();
    void severalStampsInOneCommand_data();
    void severalStampsInOneCommand();
    void savedStampsAreStampedWithoutAnd();
    void svgDrawingsAreDrawn_data();
    void svgDrawingsAreDrawn();

private:
    // Outcome of one finished run; code stays -1 unless the process gives an exit code.
    struct Finished {
        int code = -1;
        QString out;
        QString err;
    };
    // Runs the program to its end in the test's working folder, with no time limit, and collects
    // its exit code, standard output and standard error.
    Finished
    runCli(const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    // Writes a test-pattern clip into the working folder and returns its full path; by default it
    // has 3 frames of 96 by 64 pixels.
    QString clip(const QString& name, int frames = 3, const QSize& size = QSize(96, 64));
    // Starts a long encode and answers once its hidden result is being written.
    bool startLongEncode(QProcess& process, int jobs = 1);
    // The encoder's per-frame checksum listing for path, or an empty array when the encoder fails
    // on it.
    static QByteArray frameSums(const QString& path);
    // PSNR in dB between two videos, or 0 when the encoder fails or prints no average.
    static double likeness(const QString& first, const QString& second);
    // Why `actual` is not the picture of `expected` again: `frames` frames each, alike by
    // PSNR, since x264 under a rate cap is not bit-exact from run to run with threads; empty
    // when it is.
    static QString unlikeResult(const QString& expected, const QString& actual, int frames);

    // Replaced in each init, so each test starts from an empty folder; the program runs with this
    // as its working folder.
    QScopedPointer<QTemporaryDir> m_dir;
    // Pointed to by XDG_CONFIG_HOME, so the program reads saved choices only from what a test
    // writes here.
    QScopedPointer<QTemporaryDir> m_config;
    // A logo with a clear half, kept apart from the folder each test checks.
    QTemporaryDir m_pictures;
    // PNG of 80 by 40 pixels, opaque green on its left half and clear on its right half.
    QString m_logo;
    // SVG drawing of 80 by 40, made in initTestCase.
    QString m_drawing;
    // SVG file cut off in the middle of an element, so it cannot be parsed.
    QString m_brokenDrawing;
};

// Pins the time zone, writes the two drawings and has the encoder render the PNG logo; any failure
// here stops the whole test run.
void TestCli::initTestCase() {
    // The local time zone is fixed before any run, so time values the program derives do not
    // depend on the machine's own zone.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the new TZ value in this process; child processes inherit it
    // from the environment.
    tzset();
    m_logo = m_pictures.filePath(QStringLiteral("logo.png"));
    // Green text on a green left half; the right half is clear.
    m_drawing = m_pictures.filePath(QStringLiteral("logo.svg"));
    QFile drawing(m_drawing);
    QVERIFY(drawing.open(QIODevice::WriteOnly));
    // A 40 by 40 green square with a green "W" over it, inside an 80 by 40 canvas whose right half
    // stays empty.
    drawing.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"40\">"
                  "<rect width=\"40\" height=\"40\" fill=\"#00ff00\"/><text x=\"0\" y=\"30\" "
                  "font-size=\"30\" fill=\"#00ff00\">W</text></svg>");
    drawing.close();
    m_brokenDrawing = m_pictures.filePath(QStringLiteral("broken.svg"));
    QFile broken(m_brokenDrawing);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The element is never closed, so the file is not valid SVG.
    broken.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    // One frame of a green 80 by 40 source; geq sets alpha to 255 where X is below half the width
    // and to 0 elsewhere, which makes the left half opaque and the right half clear; -update 1
    // writes that single frame to one image file.
    QCOMPARE(orvelle::test::runEncoder(
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=green:s=80x40"), QStringLiteral("-vf"),
                  QStringLiteral("format=rgba,geq=r=0:g=255:b=0:a='if(lt(X,W/2),255,0)'"),
                  QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-update"),
                  QStringLiteral("1"), m_logo}),
             0);
}

void TestCli::init() {
    m_dir.reset(new QTemporaryDir);
    // The window's saved choices live here, apart from the user's own.
    m_config.reset(new QTemporaryDir);
    // Set in this process's environment, so every child started later, the program and its encoder
    // alike, inherits it.
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
}

TestCli::Finished TestCli::runCli(const QStringList& arguments,
                                  const QProcessEnvironment& environment) {
    QProcess process;
    // Tests that swap PATH or HOME pass their own environment; by default the child gets this
    // process's environment, including TZ and XDG_CONFIG_HOME.
    process.setProcessEnvironment(environment);
    // Relative file names in the arguments are resolved inside the test's working folder.
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(ORVELLE_CLI_PROGRAM), arguments);
    // Closing standard input gives the child end-of-file at once, so a read from it cannot wait
    // for ever.
    process.closeWriteChannel();
    // A timeout of -1 means no limit; a hung run stalls the test instead of being cut off.
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString TestCli::clip(const QString& name, int frames, const QSize& size) {
    const QString path = m_dir->filePath(name);
    // The clip's content comes from the encoder's "testsrc" pattern, so every call with the same
    // frames and size gives the same picture.
    orvelle::test::makeClip(path, QStringLiteral("testsrc"), frames, size);
    return path;
}

// No clips are made for these rows, so a.mp4 does not exist; each error must come from checking
// the arguments before any file is touched.
void TestCli::wrongUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("no files") << QStringList{QStringLiteral("--text"), QStringLiteral("x")}
                              << "no video files";
    QTest::newRow("kind too large")
        << QStringList{QStringLiteral("--kind"), QStringLiteral("20"), QStringLiteral("a.mp4")}
        << "--kind";
    QTest::newRow("unknown field")
        << QStringList{QStringLiteral("--kind"), QStringLiteral("19"), QStringLiteral("--text"),
                       QStringLiteral("CAM {camera}"), QStringLiteral("a.mp4")}
        << "{camera} is no field";
    QTest::newRow("bad format") << QStringList{QStringLiteral("--kind=19"),
                                               QStringLiteral("--text={modified:yyyy-QQ}"),
                                               QStringLiteral("a.mp4")}
                                << "\"Q\", which is no date or time code";
    QTest::newRow("out names no folder")
        << QStringList{QStringLiteral("--out"), QStringLiteral("missing"), QStringLiteral("a.mp4")}
        << "\"missing\" does not exist";
    QTest::newRow("out names a file")
        << QStringList{QStringLiteral("--out"), QStringLiteral(ORVELLE_CLI_PROGRAM),
                       QStringLiteral("a.mp4")}
        << "is no folder";
    QTest::newRow("font not installed")
        << QStringList{QStringLiteral("--font"), QStringLiteral("No Such Font 123"),
                       QStringLiteral("a.mp4")}
        << "no font \"No Such Font 123\" is installed; the closest are: ";
    QTest::newRow("clock offset without seconds")
        << QStringList{QStringLiteral("--clock-offset=-1:00"), QStringLiteral("a.mp4")}
        << "--clock-offset";
    QTest::newRow("size of no share")
        << QStringList{QStringLiteral("--size=0%"), QStringLiteral("a.mp4")} << "--size";
    QTest::newRow("position in other case")
        << QStringList{QStringLiteral("--position=lower-right"), QStringLiteral("a.mp4")}
        << "--position";
    QTest::newRow("colour by name")
        << QStringList{QStringLiteral("--color"), QStringLiteral("red"), QStringLiteral("a.mp4")}
        << "--color";
    QTest::newRow("size zero") << QStringList{QStringLiteral("--size"), QStringLiteral("0"),
                                              QStringLiteral("a.mp4")}
                               << "--size";
    QTest::newRow("no jobs") << QStringList{QStringLiteral("--jobs=0"), QStringLiteral("a.mp4")}
                             << "--jobs";
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--bogus"), QStringLiteral("a.mp4")} << "--bogus";
    QTest::newRow("missing value")
        << QStringList{QStringLiteral("a.mp4"), QStringLiteral("--box")} << "--box";
    QTest::newRow("quality by another name")
        << QStringList{QStringLiteral("--quality"), QStringLiteral("high"), QStringLiteral("a.mp4")}
        << "--quality";
    QTest::newRow("--and with nothing after it")
        << QStringList{QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("--and"),
                       QStringLiteral("a.mp4")}
        << "--and is followed by no stamp's options";
    QTest::newRow("--and twice") << QStringList{QStringLiteral("--text"), QStringLiteral("A"),
                                                QStringLiteral("--and"),  QStringLiteral("--and"),
                                                QStringLiteral("--text"), QStringLiteral("B"),
                                                QStringLiteral("a.mp4")}
                                 << "--and follows --and";
    QTest::newRow("picture that is gone")
        << QStringList{QStringLiteral("--and"), QStringLiteral("--picture"),
                       QStringLiteral("gone.png"), QStringLiteral("a.mp4")}
        << "stamp 2: --picture: the picture gone.png does not exist";
    QTest::newRow("picture that is no picture")
        << QStringList{QStringLiteral("--and"), QStringLiteral("--picture"),
                       QStringLiteral(ORVELLE_CLI_PROGRAM), QStringLiteral("a.mp4")}
        << "is no PNG, JPEG, WebP or SVG picture";
    // m_brokenDrawing and m_logo are already set here, because initTestCase runs before the data
    // functions.
    QTest::newRow("broken SVG drawing")
        << QStringList{QStringLiteral("--picture"), m_brokenDrawing, QStringLiteral("a.mp4")}
        << "cannot be read";
    QTest::newRow("font of a picture") << QStringList{QStringLiteral("--and"),
                                                      QStringLiteral("--picture"),
                                                      m_logo,
                                                      QStringLiteral("--font"),
                                                      QStringLiteral("DejaVu Sans"),
                                                      QStringLiteral("a.mp4")}
                                       << "stamp 2: --font does not fit a picture stamp";
    QTest::newRow("opacity of a text")
        << QStringList{QStringLiteral("--text"), QStringLiteral("A"),
                       QStringLiteral("--and"),  QStringLiteral("--text"),
                       QStringLiteral("B"),      QStringLiteral("--opacity"),
                       QStringLiteral("50%"),    QStringLiteral("a.mp4")}
        << "stamp 2: --opacity fits a picture stamp only";
    QTest::newRow("picture size in points")
        << QStringList{QStringLiteral("--picture"), m_logo, QStringLiteral("--size"),
                       QStringLiteral("12"), QStringLiteral("a.mp4")}
        << "--size of a picture takes a share";
    QTest::newRow("opacity above all")
        << QStringList{QStringLiteral("--picture"), m_logo, QStringLiteral("--opacity"),
                       QStringLiteral("150%"), QStringLiteral("a.mp4")}
        << "--opacity takes";
    QTest::newRow("pattern of a later stamp")
        << QStringList{QStringLiteral("--text"),   QStringLiteral("A"),    QStringLiteral("--and"),
                       QStringLiteral("--kind"),   QStringLiteral("19"),   QStringLiteral("--text"),
                       QStringLiteral("{camera}"), QStringLiteral("a.mp4")}
        << "stamp 2: the pattern cannot be drawn: {camera} is no field";
    QTest::newRow("preview of two files")
        << QStringList{QStringLiteral("--preview"), QStringLiteral("p.png"),
                       QStringLiteral("a.mp4"), QStringLiteral("b.mp4")}
        << "--preview";
}

// Exit code 2 marks wrong usage; the working folder must stay empty, so a refused command creates
// no output, no hidden file and no folder.
void TestCli::wrongUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const Finished finished = runCli(arguments);
    QCOMPARE(finished.code, 2);
    QVERIFY2(finished.err.contains(says), qPrintable(finished.err));
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

// Each listed option and the example field must appear in the help text, and -h must print exactly
// the same text as --help.
void TestCli::help() {
    const Finished finished = runCli({QStringLiteral("--help")});
    QCOMPARE(finished.code, 0);
    for (const char* option :
         {"--text", "--kind", "--position", "--font", "--size", "--color", "--box", "--out",
          "--jobs", "--dry-run", "--milliseconds", "--no-milliseconds", "--preview",
          "--clock-offset", "--no-box", "-h", "{recorded:yyyy-MM-dd HH:mm:ss}"})
        QVERIFY2(finished.out.contains(QLatin1String(option)), option);
    const Finished shortHelp = runCli({QStringLiteral("-h")});
    QCOMPARE(shortHelp.code, 0);
    QCOMPARE(shortHelp.out, finished.out);
}

// The dry run prints the encoder command instead of running it, so the colours can be read
// straight from the printed filter text.
void TestCli::coloursKeepTheirChannels() {
    // Channels that differ: red-green-blue read in another order gives another text.
    clip(QStringLiteral("a.mp4"));
    Finished finished =
        runCli({QStringLiteral("--dry-run"), QStringLiteral("--color=FF0000"),
                QStringLiteral("--box"), QStringLiteral("00A0FF"), QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    QVERIFY2(finished.out.contains(QStringLiteral(":fontcolor=0xFF0000:boxcolor=0x00A0FF@1:box=1")),
             qPrintable(finished.out));
    // A later --no-box cancels an earlier --box, so the printed command turns no box on.
    finished =
        runCli({QStringLiteral("--dry-run"), QStringLiteral("--box"), QStringLiteral("00A0FF"),
                QStringLiteral("--no-box"), QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    QVERIFY2(!finished.out.contains(QStringLiteral("box=1")), qPrintable(finished.out));
}

// Rows hold file names and texts with quotes, line breaks, dollar signs, backquotes, control
// characters and leading dashes, which the printed shell commands have to quote correctly.
void TestCli::dryRunIsAJobList_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringList{QStringLiteral("a.mp4"), QStringLiteral("b b.avi")}
                           << QStringLiteral("Hello");
    QTest::newRow("line breaks and quotes in the text")
        << QStringList{QStringLiteral("a.mp4"), QStringLiteral("c.mkv")}
        << QStringLiteral("It's \"10:30\"\n$HOME `id` \\ 100%\n");
    QTest::newRow("control characters in the text")
        << QStringList{QStringLiteral("a.mp4")} << QStringLiteral("tab\there\x1b[31m red\r");
    QTest::newRow("awkward file names")
        << QStringList{QStringLiteral("it's \"$x\".mp4"), QStringLiteral("two\nlines.mov"),
                       QStringLiteral("-dash;&|.avi")}
        << QStringLiteral("Name");
}

// Checks that each printed line is a complete shell command that makes the same result as a real
// run with the same options.
void TestCli::dryRunIsAJobList() {
    QFETCH(QStringList, files);
    QFETCH(QString, text);
    for (const QString& file : files)
        clip(file);
    QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("by sh")) && dir.mkdir(QStringLiteral("by cli")));
    const QStringList look = {QStringLiteral("--font"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("--box=FFFFFF"), QStringLiteral("--text"), text};

    // "--" ends the options, so a file name beginning with a dash is taken as a file.
    const Finished dry = runCli(look +
                                QStringList{QStringLiteral("--dry-run"), QStringLiteral("--out"),
                                            QStringLiteral("by sh"), QStringLiteral("--")} +
                                files);
    QCOMPARE(dry.code, 0);
    // After the dry run the folder holds only the source clips, and "by sh" is still empty, so a
    // dry run writes nothing.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), files.size());
    QVERIFY(QDir(dir.filePath(QStringLiteral("by sh"))).isEmpty());
    QVERIFY(dry.out.endsWith(QLatin1Char('\n')));
    // The output is split on newlines, so each command must fit on one line; for the file
    // "two\nlines.mov" this means the line break in the name has to be written in quoted form, not
    // as a raw newline.
    const QStringList lines = dry.out.chopped(1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), files.size());
    for (const QString& line : lines) {
        QProcess sh;
        sh.setWorkingDirectory(m_dir->path());
        sh.setStandardInputFile(QProcess::nullDevice());
        // Each command runs under /bin/sh in the working folder with standard input from the null
        // device, which fills "by sh".
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        QVERIFY(sh.waitForFinished(60000));
        QVERIFY2(sh.exitCode() == 0, sh.readAllStandardError().constData());
    }

    // The same options run for real into "by cli"; each result is then compared with the one the
    // shell commands made, frame count and PSNR alike.
    const Finished real = runCli(
        look +
        QStringList{QStringLiteral("--out"), QStringLiteral("by cli"), QStringLiteral("--")} +
        files);
    QVERIFY2(real.code == 0, qPrintable(real.err));
    for (const QString& file : files) {
        const QString problem = unlikeResult(dir.filePath(QStringLiteral("by cli/") + file),
                                             dir.filePath(QStringLiteral("by sh/") + file), 3);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

// A good file with --out gives exit code 0 and "Done."; a broken file next to a good one gives
// exit code 1, yet the good one is still stamped.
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
    // Without --out the result goes beside the source, named with the "_Stamped" suffix before the
    // extension: good.mp4 becomes good_Stamped.mp4.
    finished = runCli({QStringLiteral("broken.avi"), QStringLiteral("good.mp4")});
    QCOMPARE(finished.code, 1);
    QVERIFY(finished.err.contains(QStringLiteral("1 file could not be stamped")));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("good_Stamped.mp4"))));
}

QByteArray TestCli::frameSums(const QString& path) {
    QByteArray sums;
    // framemd5 writes one checksum line per frame to standard output, which the helper captures
    // into sums.
    const int code = orvelle::test::runEncoder({QStringLiteral("-i"), path, QStringLiteral("-f"),
                                                QStringLiteral("framemd5"), QStringLiteral("-")},
                                               &sums);
    return code == 0 ? sums : QByteArray();
}

// Returns an empty string when both files have `frames` frames of stream 0 and their PSNR is above
// 45 dB; otherwise it returns a sentence naming the first problem found.
QString TestCli::unlikeResult(const QString& expected, const QString& actual, int frames) {
    for (const QString& path : {expected, actual})
        if (const qsizetype count = frameSums(path).count("\n0,"); count != frames)
            return QStringLiteral("%1 has %2 frames, not %3").arg(path).arg(count).arg(frames);
    const double db = likeness(expected, actual);
    // Identical pictures give 1000 from likeness, so they pass; a failed comparison gives 0, so it
    // fails.
    return db > 45 ? QString()
                   : QStringLiteral("%1 is not %2 again: %3 dB").arg(actual, expected).arg(db);
}

// The pictures' peak signal-to-noise ratio in dB, over every frame; "inf" when identical.
double TestCli::likeness(const QString& first, const QString& second) {
    QByteArray said;
    // The psnr filter compares the two inputs frame by frame and sends its summary to standard
    // error, which is captured into said; the pictures themselves go to the null muxer.
    const int code = orvelle::test::runEncoder(
        {QStringLiteral("-i"), first, QStringLiteral("-i"), second, QStringLiteral("-lavfi"),
         QStringLiteral("psnr"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
        nullptr, &said);
    // Takes the figure after "average:" in the summary; it is either "inf" or a decimal number.
    const QRegularExpression average(QStringLiteral("PSNR .* average:(inf|[0-9.]+)"));
    const QRegularExpressionMatch found = average.match(QString::fromUtf8(said));
    if (code != 0 || !found.hasMatch())
        return 0;
    return found.captured(1) == QLatin1String("inf") ? 1000 : found.captured(1).toDouble();
}

// Returns true only when all `jobs` hidden partial outputs exist and are non-empty within 120
// seconds and the program is still running at that moment.
bool TestCli::startLongEncode(QProcess& process, int jobs) {
    // Big enough that the encoders are still writing when the test acts.
    QStringList arguments = {QStringLiteral("--jobs"), QString::number(jobs)};
    // The first file is a clip of 1500 frames at 1280 by 720; every further job copies it under a
    // numbered name, so jobs 2 gives long.avi and long1.avi.
    for (int i = 0; i < jobs; ++i) {
        const QString name =
            i == 0 ? QStringLiteral("long.avi") : QStringLiteral("long%1.avi").arg(i);
        if (i == 0)
            clip(name, 1500, QSize(1280, 720));
        else
            QFile::copy(m_dir->filePath(QStringLiteral("long.avi")), m_dir->filePath(name));
        arguments.append(name);
    }
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(ORVELLE_CLI_PROGRAM), arguments);
    if (!process.waitForStarted())
        return false;
    QDir dir(m_dir->path());
    // The pattern matches the hidden files the program writes before a result takes its final
    // name, such as ".long_Stamped.avi.orvelle-" followed by a suffix.
    const QStringList hidden = {QStringLiteral(".long*.orvelle-*")};
    return QTest::qWaitFor(
               [&] {
                   const QFileInfoList staged =
                       dir.entryInfoList(hidden, QDir::Files | QDir::Hidden);
                   // Waiting for a non-empty file as well means the encoder has really begun
                   // writing, not just created the file.
                   return staged.size() == jobs &&
                          std::all_of(staged.cbegin(), staged.cend(),
                                      [](const QFileInfo& file) { return file.size() > 0; });
               },
               120000) &&
           process.state() == QProcess::Running;
}

void TestCli::stopEndsTheEncoderAndKeepsTheEarlierResult_data() {
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("one at a time") << 1 << int(SIGTERM);
    QTest::newRow("two at once") << 2 << int(SIGTERM);
    QTest::newRow("interrupted") << 1 << int(SIGINT);
    QTest::newRow("terminal closed") << 1 << int(SIGHUP);
    QTest::newRow("quit") << 1 << int(SIGQUIT);
}

// A stopped run must exit normally with code 1, end with "Stopped.", remove its hidden files,
// leave the earlier result as it was and leave no encoder behind.
void TestCli::stopEndsTheEncoderAndKeepsTheEarlierResult() {
    QFETCH(int, jobs);
    QFETCH(int, stopSignal);
    // The earlier result sits at the very path the run would write, so the test can see that a
    // stopped run never replaces it.
    const QString output = m_dir->filePath(QStringLiteral("long_Stamped.avi"));
    QFile earlier(output);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier result");
    earlier.close();
    QProcess process;
    // A run that ends before the wait is over cannot be stopped, so the row is skipped instead of
    // failed.
    if (!startLongEncode(process, jobs))
        QSKIP("the encode ended before it could be stopped");
    ::kill(pid_t(process.processId()), stopSignal);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().endsWith("Stopped.\n"));
    // entryList sorts by name and includes hidden files, so any hidden file left over makes the
    // comparison fail; long1.avi sorts between long.avi and long_Stamped.avi because '.' comes
    // before '1' and '1' before '_'.
    QStringList left = {QStringLiteral("long.avi"), QStringLiteral("long_Stamped.avi")};
    if (jobs == 2)
        left.insert(1, QStringLiteral("long1.avi"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), left);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("an earlier result"));
    // pgrep exits with 1 when no process's command line contains the path of the hidden files, so
    // no encoder is still writing one.
    QCOMPARE(QProcess::execute(QStringLiteral("pgrep"),
                               {QStringLiteral("-f"), m_dir->filePath(QStringLiteral(".long"))}),
             1);
}

// One sequential run and one run with three jobs, over the same six files, one of them broken,
// must agree on exit code, messages, output files and pictures.
void TestCli::jobsStampAsOneAtATime() {
    const QStringList files = {QStringLiteral("a.mp4"),      QStringLiteral("b.avi"),
                               QStringLiteral("broken.mp4"), QStringLiteral("c.mov"),
                               QStringLiteral("d d.mp4"),    QStringLiteral("e.avi")};
    for (const QString& file : files) {
        if (file == QStringLiteral("broken.mp4")) {
            QFile broken(m_dir->filePath(file));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a video");
        } else {
            // Five frames each, so the progress lines and the comparisons have more than one frame
            // to work on.
            clip(file, 5);
        }
    }
    QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("one")) && dir.mkdir(QStringLiteral("three")));
    const QStringList look = {QStringLiteral("--font"), QStringLiteral("DejaVu Sans"),
                              QStringLiteral("--kind"), QStringLiteral("4")};
    const Finished one =
        runCli(look + QStringList{QStringLiteral("--out"), QStringLiteral("one")} + files);
    const Finished three = runCli(look +
                                  QStringList{QStringLiteral("--jobs"), QStringLiteral("3"),
                                              QStringLiteral("--out"), QStringLiteral("three")} +
                                  files);
    // The broken file makes each run end with code 1.
    QCOMPARE(one.code, 1);
    QCOMPARE(three.code, one.code);
    // The same progress lines, the same end message and failure list. The share done as
    // each file starts differs (files side by side start before the ones before them are
    // done); in each run it only grows.
    const QRegularExpression share(QStringLiteral("^\\[ *(\\d+)%\\] "),
                                   QRegularExpression::MultilineOption);
    for (const Finished* run : {&one, &three}) {
        QList<int> shares;
        for (auto match = share.globalMatch(run->err); match.hasNext();)
            shares.append(match.next().captured(1).toInt());
        // At least one progress line per file, and the shares never go down within a run.
        QVERIFY(shares.size() >= files.size());
        QVERIFY2(std::is_sorted(shares.begin(), shares.end()), qPrintable(run->err));
    }
    // Side by side, a file's caption can come back when the one after it ends first.
    const auto lines = [&](const Finished& run) {
        // With the percentage prefixes taken out, the lines of both runs are compared as lists
        // with duplicates removed, so a caption repeated in the parallel run still matches.
        QStringList shown = QString(run.err).replace(share, QString()).split(QLatin1Char('\n'));
        shown.removeDuplicates();
        return shown;
    };
    QCOMPARE(lines(three), lines(one));
    QVERIFY2(
        one.err.contains(QStringLiteral("Done.\n\n1 file could not be stamped:\nbroken.mp4: ")),
        qPrintable(one.err));
    // Both output folders must hold the same file names; the broken file is among neither.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("three"))).entryList(QDir::Files | QDir::Hidden),
             QDir(dir.filePath(QStringLiteral("one"))).entryList(QDir::Files | QDir::Hidden));
    for (const QString& file : files) {
        if (file == QStringLiteral("broken.mp4"))
            continue;
        // The same pictures; an encoder given fewer threads may round a little differently.
        const QString problem = unlikeResult(dir.filePath(QStringLiteral("one/") + file),
                                             dir.filePath(QStringLiteral("three/") + file), 5);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

// The FIFO gets a video name, and the device is given by its absolute path; the run has to finish
// with code 1 after stamping a.mp4 and b.mp4.
void TestCli::specialFilesAreRefusedByName() {
    // Opening a FIFO or a device to read it would wait for ever: both are refused by name,
    // and the files around them are stamped.
    clip(QStringLiteral("a.mp4"));
    clip(QStringLiteral("b.mp4"));
    QVERIFY(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("clip.mp4"))).constData(),
                     0600) == 0);
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(ORVELLE_CLI_PROGRAM),
                  {QStringLiteral("a.mp4"), QStringLiteral("clip.mp4"), QStringLiteral("/dev/zero"),
                   QStringLiteral("b.mp4")});
    process.closeWriteChannel();
    // A hung run is killed after 60 seconds, so the failing test does not leave the child waiting
    // on the FIFO.
    const bool ended = process.waitForFinished(60000);
    if (!ended)
        process.kill();
    QVERIFY2(ended, "the run hung on the FIFO or the device");
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("\nclip.mp4: not a regular file\n")), qPrintable(err));
    // The error names the device by its base name, "zero", not by the full path.
    QVERIFY2(err.contains(QStringLiteral("\nzero: not a regular file")), qPrintable(err));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a_Stamped.mp4"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("b_Stamped.mp4"))));
    // Nothing is written next to the device.
    QVERIFY(!QFile::exists(QStringLiteral("/dev/zero_Stamped")));
}

// Killing the program outright must take its encoder down with it, and the hidden file left behind
// must be cleared by the next run in the same folder.
void TestCli::encoderDiesWithAKilledRun() {
    QProcess process;
    if (!startLongEncode(process))
        QSKIP("the encode ended before the run could be killed");
    QProcess children;
    // pgrep -P lists the children of the program; the first line, the encoder's process id, is
    // read as a number.
    children.start(QStringLiteral("pgrep"),
                   {QStringLiteral("-P"), QString::number(process.processId())});
    QVERIFY(children.waitForFinished());
    const qint64 encoder = children.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(encoder > 0);
    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(10000));
    // Gone, or a zombie waiting for whoever adopted it: either way it writes no more.
    const auto ended = [&] {
        // A missing stat file means the process is gone; otherwise the state letter comes two
        // characters after the last ')', which closes the command name, and "Z" marks a zombie.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(encoder));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray fields = stat.readAll();
        return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
    };
    QVERIFY(QTest::qWaitFor(ended, 2000));

    // The killed run's hidden file stays until the next run in that folder clears it.
    QVERIFY(
        !QDir(m_dir->path())
             .entryList({QStringLiteral(".long_Stamped.avi.orvelle-*")}, QDir::Files | QDir::Hidden)
             .isEmpty());
    clip(QStringLiteral("short.mp4"));
    // A short, successful run in the same folder must remove the killed run's hidden file, leaving
    // only the sources and the new result.
    QCOMPARE(runCli({QStringLiteral("short.mp4")}).code, 0);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("long.avi"), QStringLiteral("short.mp4"),
                          QStringLiteral("short_Stamped.mp4")}));
}

// Saved settings are written where the program looks under the config home; the dry-run command
// must use them as defaults, and options given on the command line override them.
void TestCli::savedChoicesAreTheDefaults() {
    QDir(m_config->path()).mkdir(QStringLiteral("Kestrana"));
    QFile ini(m_config->filePath(QStringLiteral("Kestrana/Kestrana.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Spaces in key names are written percent-encoded, as the settings format stores them; the
    // colour value cannot be read, so the printed command shows which colour is used in its place.
    ini.write(
        "[Orvelle]\nPosition=Center\nCombo6=Stamp filename on all images\nBackground%20Type=2\n"
        "Backcolor=16777215\nFontSize=30\nColor=not a colour\n");
    ini.close();
    clip(QStringLiteral("a.mp4"));
    Finished finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    QVERIFY2(finished.out.contains(QStringLiteral(
                 ":text=a.mp4:rate=25:x=max(0\\,(w-tw)/2):y=max(0\\,h/2-2*lh/2):fontsize=30:"
                 "fontcolor=0xFF0000:boxcolor=0xFFFFFF@1:box=1")),
             qPrintable(finished.out));
    // With --kind 0 and an Upper-left position, the x and y expressions are left out, while the
    // saved font size of 30 still applies.
    finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("--position"),
                       QStringLiteral("Upper-left"), QStringLiteral("--kind"), QStringLiteral("0"),
                       QStringLiteral("--text"), QStringLiteral("Hi"), QStringLiteral("a.mp4")});
    QVERIFY2(finished.out.contains(QStringLiteral(":text=Hi:rate=25:fontsize=30:")),
             qPrintable(finished.out));
    // A text of one's own without a kind is stamped as it is, not the saved kind's text.
    finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("--text"),
                       QStringLiteral("Hello"), QStringLiteral("a.mp4")});
    QVERIFY2(finished.out.contains(QStringLiteral(":text=Hello:rate=25:")),
             qPrintable(finished.out));
}

// The saved kind "Elapsed time" and the saved milliseconds choice give a clock the encoder expands
// each frame; --no-milliseconds removes the ",1000)" part from the printed expression.
void TestCli::savedRunningKindAndMilliseconds() {
    QDir(m_config->path()).mkdir(QStringLiteral("Kestrana"));
    QFile ini(m_config->filePath(QStringLiteral("Kestrana/Kestrana.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Orvelle]\nCombo6=Elapsed time\nCheck1=1\n");
    ini.close();
    clip(QStringLiteral("a.mp4"));
    // The clock is drawn by the encoder, frame by frame; milliseconds as the window saved them.
    Finished finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    QVERIFY2(finished.out.contains(QStringLiteral("%{eif")), qPrintable(finished.out));
    QVERIFY2(finished.out.contains(QStringLiteral(",1000)")), qPrintable(finished.out));
    finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("--no-milliseconds"),
                       QStringLiteral("a.mp4")});
    QVERIFY2(!finished.out.contains(QStringLiteral(",1000)")), qPrintable(finished.out));
}

// Rows cover a text of one's own, the file name on a box, the running date and time with
// milliseconds, elapsed time, and three stamps at once, one of them the logo picture.
void TestCli::previewIsTheFirstFrameOfARun_data() {
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("own text") << QStringList{QStringLiteral("--kind"), QStringLiteral("0"),
                                             QStringLiteral("--text"),
                                             QStringLiteral("It's 10:30 [live] 100%")};
    QTest::newRow("file name on a box")
        << QStringList{QStringLiteral("--kind"), QStringLiteral("4"), QStringLiteral("--box"),
                       QStringLiteral("203040")};
    QTest::newRow("running date and time, milliseconds") << QStringList{
        QStringLiteral("--kind"), QStringLiteral("17"), QStringLiteral("--milliseconds"),
        QStringLiteral("--position"), QStringLiteral("Center")};
    QTest::newRow("elapsed time") << QStringList{QStringLiteral("--kind"), QStringLiteral("18")};
    QTest::newRow("three stamps, one a picture") << QStringList{
        QStringLiteral("--kind"),     QStringLiteral("18"),         QStringLiteral("--and"),
        QStringLiteral("--text"),     QStringLiteral("CAM 2"),      QStringLiteral("--position"),
        QStringLiteral("Upper-left"), QStringLiteral("--box"),      QStringLiteral("203040"),
        QStringLiteral("--and"),      QStringLiteral("--picture"),  m_logo,
        QStringLiteral("--size"),     QStringLiteral("30%"),        QStringLiteral("--opacity"),
        QStringLiteral("60%"),        QStringLiteral("--position"), QStringLiteral("Upper-left")};
}

// The preview's path reaches the source video through a symbolic link to its folder, so comparing
// the two names as text would not show they are the same file.
void TestCli::previewNeverWritesOntoAVideo() {
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString source = clip(QStringLiteral("real/v.mp4"));
    const QByteArray before = [&] {
        QFile file(source);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("real")),
                        m_dir->filePath(QStringLiteral("linked"))));
    // The picture's path leads to the video through a linked folder.
    const Finished finished = runCli({QStringLiteral("--preview"), QStringLiteral("linked/v.mp4"),
                                      QStringLiteral("real/v.mp4")});
    // The program must refuse with code 2 and leave the video's bytes unchanged.
    QCOMPARE(finished.code, 2);
    QVERIFY2(finished.err.contains(QStringLiteral("is one of the videos named")),
             qPrintable(finished.err));
    QFile file(source);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// The preview written from a set of choices must match, pixel for pixel, the first frame of a real
// run with the same choices.
void TestCli::previewIsTheFirstFrameOfARun() {
    QFETCH(QStringList, choices);
    // A Y4M result keeps every pixel, so its first frame can be compared with the preview.
    const QString source = clip(QStringLiteral("clip.y4m"), 10, QSize(320, 240));
    const QString preview = m_dir->filePath(QStringLiteral("preview.png"));
    Finished finished =
        runCli(QStringList{QStringLiteral("--preview"), QStringLiteral("preview.png")} + choices +
               QStringList{QStringLiteral("clip.y4m")});
    QCOMPARE(finished.code, 0);
    QVERIFY2(QFile::exists(preview), qPrintable(finished.err));
    // Only clip.y4m and preview.png are in the folder, so asking for a preview stamps no video.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2); // nothing stamped

    finished = runCli(choices + QStringList{QStringLiteral("clip.y4m")});
    QCOMPARE(finished.code, 0);
    const QByteArray firstFrame =
        orvelle::test::decodeFrame(m_dir->filePath(QStringLiteral("clip_Stamped.y4m")));
    QVERIFY(!firstFrame.isEmpty());
    QCOMPARE(orvelle::test::decodeFrame(preview), firstFrame);
    // The source's first frame differs from the stamped one, so the comparison shows that the
    // stamps really drew something.
    QVERIFY(orvelle::test::decodeFrame(source) != firstFrame);
}

// Three files must cost exactly three encoder starts, so no file is probed or encoded through an
// extra encoder process.
void TestCli::oneEncoderStartPerFile() {
    // An "ffmpeg" first on the PATH that notes each start and hands over to the real one.
    QTemporaryDir bin;
    const QString starts = bin.filePath(QStringLiteral("starts"));
    QFile wrapper(bin.filePath(QStringLiteral("ffmpeg")));
    QVERIFY(wrapper.open(QIODevice::WriteOnly));
    // Each start appends "started" to the log and then replaces the shell with the real encoder,
    // passing on every argument.
    wrapper.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\nexec '%2' \"$@\"\n")
                      .arg(starts, orvelle::test::encoderPath())
                      .toUtf8());
    wrapper.close();
    // Only the owner may read and run the wrapper, which is all the child needs.
    QVERIFY(wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The wrapper's folder comes first on PATH, so a lookup of "ffmpeg" by name finds the wrapper
    // before the real encoder.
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

// Running the program once per file through GNU parallel, two at a time, must give the same
// pictures as one run over all the files.
void TestCli::parallelJobsMatchOneRun() {
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    // A missing GNU parallel fails the test instead of skipping it.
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

    // HOME points to a temporary folder, so anything parallel keeps under the home folder goes
    // there during the run.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    QProcess jobs;
    jobs.setProcessEnvironment(environment);
    jobs.setWorkingDirectory(m_dir->path());
    jobs.setStandardInputFile(QProcess::nullDevice());
    // -q quotes each argument on its way to the program, so "b b.avi" stays one argument; {} is
    // replaced by each file listed after ":::", which gives one program run per file.
    jobs.start(parallel, QStringList{QStringLiteral("-q"), QStringLiteral("-j2"),
                                     QStringLiteral(ORVELLE_CLI_PROGRAM)} +
                             look +
                             QStringList{QStringLiteral("--out"), QStringLiteral("jobs"),
                                         QStringLiteral("{}"), QStringLiteral(":::")} +
                             files);
    // Allows up to five minutes for all four runs.
    QVERIFY(jobs.waitForFinished(300000));
    QVERIFY2(jobs.exitCode() == 0, jobs.readAllStandardError().constData());

    for (const QString& file : files) {
        const QString problem = unlikeResult(dir.filePath(QStringLiteral("one run/") + file),
                                             dir.filePath(QStringLiteral("jobs/") + file), 5);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

// Builds this test's main function without a GUI application object.
QTEST_GUILESS_MAIN(TestCli)
void TestCli::severalStampsInOneCommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("inOrder");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("pictures");
    QTest::newRow("README's example")
        << QStringList{QStringLiteral("--kind"),     QStringLiteral("17"),
                       QStringLiteral("--position"), QStringLiteral("Lower-right"),
                       QStringLiteral("--and"),      QStringLiteral("--kind"),
                       QStringLiteral("0"),          QStringLiteral("--text"),
                       QStringLiteral("CAM 2"),      QStringLiteral("--position"),
                       QStringLiteral("Upper-left"), QStringLiteral("--and"),
                       QStringLiteral("--picture"),  m_logo,
                       QStringLiteral("--position"), QStringLiteral("Upper-right"),
                       QStringLiteral("--size"),     QStringLiteral("12%")}
        << QStringList{QStringLiteral("y=max(0\\,h-1*lh)"), QStringLiteral(":text=CAM\\\\ 2:"),
                       QStringLiteral("movie=filename=") + m_logo,
                       QStringLiteral("ih*12/100/main_h"),
                       QStringLiteral("overlay=format=yuv420:x=W-w:y=0")}
        << 2 << 1;
    QTest::newRow("a further text starts with the first one's look")
        << QStringList{QStringLiteral("--color"), QStringLiteral("00FF00"),
                       QStringLiteral("--text"),  QStringLiteral("A"),
                       QStringLiteral("--and"),   QStringLiteral("--text"),
                       QStringLiteral("B"),       QStringLiteral("--position"),
                       QStringLiteral("Center")}
        << QStringList{QStringLiteral(":text=A:rate=25:x=max(0\\,w-tw):y=max(0\\,h-1*lh):"
                                      "fontsize=24:fontcolor=0x00FF00"),
                       QStringLiteral(":text=B:rate=25:x=max(0\\,(w-tw)/2):y=max(0\\,h/"
                                      "2-2*lh/2):fontsize=24:fontcolor=0x00FF00")}
        << 2 << 0;
    // --and first keeps the stamp the settings give as the first one, here the default text, and
    // adds the picture with an opacity of 0.5.
    QTest::newRow("--and first keeps the saved stamp")
        << QStringList{QStringLiteral("--and"), QStringLiteral("--picture"), m_logo,
                       QStringLiteral("--opacity"), QStringLiteral("50%")}
        << QStringList{QStringLiteral(":text=Your\\\\ text\\\\ goes\\\\ here:"),
                       QStringLiteral(",colorchannelmixer=aa=0.5[picture1]")}
        << 1 << 1;
    // A picture given alone still comes after an empty first text stamp.
    QTest::newRow("a picture alone")
        << QStringList{QStringLiteral("--picture"), m_logo}
        << QStringList{QStringLiteral(":text=:"), QStringLiteral("[picture1]")} << 1 << 1;
}

// Each row's arguments must give exactly one printed command line with the parts in order and the
// expected number of text and picture stamps.
void TestCli::severalStampsInOneCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, inOrder);
    QFETCH(int, texts);
    QFETCH(int, pictures);
    clip(QStringLiteral("a.mp4"));
    const Finished finished = runCli(QStringList{QStringLiteral("--dry-run")} + arguments +
                                     QStringList{QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    // One command line: one encoder pass draws every stamp.
    QCOMPARE(finished.out.count(QLatin1Char('\n')), 1);
    // Each part is searched from the end of the one found before it, so the parts must appear in
    // order and may not overlap.
    qsizetype at = 0;
    for (const QString& part : inOrder) {
        const qsizetype found = finished.out.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" in order in ") + finished.out));
        at = found + part.size();
    }
    QCOMPARE(finished.out.count(QStringLiteral("drawtext=")), texts);
    QCOMPARE(finished.out.count(QStringLiteral("movie=")), pictures);
}

// Saved further stamps are used even without --and, in saved order; a picture whose file is gone
// is left out and named once in the error output.
void TestCli::savedStampsAreStampedWithoutAnd() {
    // Today's keys for the first stamp, then a text and two pictures, one of them gone.
    QDir(m_config->path()).mkdir(QStringLiteral("Kestrana"));
    QFile ini(m_config->filePath(QStringLiteral("Kestrana/Kestrana.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // "Further%20Stamps\\size=3" gives the number of entries in the saved array, and entries 1 to
    // 3 follow their own index.
    ini.write(
        QStringLiteral("[Orvelle]\nPosition=Center\nCombo6=Stamp your text on all images\n"
                       "FontSize=30\n"
                       "Further%20Stamps\\1\\Type=text\nFurther%20Stamps\\1\\Kind=Elapsed time\n"
                       "Further%20Stamps\\1\\Position=Upper-left\n"
                       "Further%20Stamps\\1\\Color=65280\nFurther%20Stamps\\1\\Milliseconds=1\n"
                       "Further%20Stamps\\2\\Type=picture\nFurther%20Stamps\\2\\Picture=%1\n"
                       "Further%20Stamps\\2\\Size=25\nFurther%20Stamps\\2\\Opacity=40\n"
                       "Further%20Stamps\\2\\Position=Lower-left\n"
                       "Further%20Stamps\\3\\Type=picture\n"
                       "Further%20Stamps\\3\\Picture=/nowhere/gone.png\n"
                       "Further%20Stamps\\size=3\n")
            .arg(m_logo)
            .toUtf8());
    ini.close();
    clip(QStringLiteral("a.mp4"));
    Finished finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    const QString& out = finished.out;
    // The first stamp, centred, must come before the clock with milliseconds, which must come
    // before the logo picture.
    const qsizetype first = out.indexOf(QStringLiteral("x=max(0\\,(w-tw)/2)"));
    const qsizetype clock = out.indexOf(QStringLiteral(",1000)"));
    const qsizetype picture = out.indexOf(QStringLiteral("movie=filename=") + m_logo);
    QVERIFY2(first >= 0 && clock > first && picture > clock, qPrintable(out));
    // The clock is drawn smaller than its 24 points, to fit the clip's 96 pixels.
    static const QRegularExpression fitted(QStringLiteral(":fontsize=(\\d+):fontcolor=0x00FF00"));
    const QRegularExpressionMatch clockSize = fitted.match(out);
    QVERIFY2(clockSize.hasMatch() && clockSize.captured(1).toInt() < 24, qPrintable(out));
    // A saved opacity of 40 is printed as alpha 0.4, and the Lower-left position puts the overlay
    // at x 0 and y H-h.
    QVERIFY(out.contains(QStringLiteral("aa=0.4[picture1]")));
    QVERIFY(out.contains(QStringLiteral("overlay=format=yuv420:x=0:y=H-h")));
    QCOMPARE(out.count(QStringLiteral("movie=")), 1);
    // The missing picture is named once in the error output and gives no movie source, so only one
    // movie appears.
    QCOMPARE(finished.err.count(QStringLiteral("/nowhere/gone.png")), 1);
    // Stamps given after --and take the saved further stamps' place.
    finished = runCli({QStringLiteral("--dry-run"), QStringLiteral("--text"),
                       QStringLiteral("First"), QStringLiteral("--and"), QStringLiteral("--text"),
                       QStringLiteral("Second"), QStringLiteral("a.mp4")});
    QCOMPARE(finished.code, 0);
    QVERIFY2(finished.out.contains(QStringLiteral(":text=First:")) &&
                 finished.out.contains(QStringLiteral(":text=Second:")) &&
                 !finished.out.contains(QStringLiteral("movie=")),
             qPrintable(finished.out));
}

// The same drawing is stamped once when named with --picture and once when it comes from saved
// settings.
void TestCli::svgDrawingsAreDrawn_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("named with --picture") << false;
    QTest::newRow("a saved stamp's") << true;
}

void TestCli::svgDrawingsAreDrawn() {
    QFETCH(bool, saved);
    QStringList arguments;
    if (saved) {
        QDir(m_config->path()).mkdir(QStringLiteral("Kestrana"));
        QFile ini(m_config->filePath(QStringLiteral("Kestrana/Kestrana.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Orvelle]\nFurther%20Stamps\\1\\Type=picture\n"
                                 "Further%20Stamps\\1\\Picture=%1\nFurther%20Stamps\\1\\Size=50\n"
                                 "Further%20Stamps\\1\\Position=Upper-left\n"
                                 "Further%20Stamps\\size=1\n")
                      .arg(m_drawing)
                      .toUtf8());
    } else {
        arguments = {QStringLiteral("--picture"),  m_drawing,
                     QStringLiteral("--size"),     QStringLiteral("50%"),
                     QStringLiteral("--position"), QStringLiteral("Upper-left")};
    }
    // A black clip of 320 by 240 in Y4M keeps every pixel, so the areas of the stamped frame can
    // be measured.
    const QSize size(320, 240);
    orvelle::test::makeClip(m_dir->filePath(QStringLiteral("dark.y4m")),
                            QStringLiteral("color=c=black"), 5, size);
    const Finished finished = runCli(arguments + QStringList{QStringLiteral("dark.y4m")});
    QCOMPARE(finished.code, 0);
    // Half the height: 240 by 120 pixels, drawn at that size; its left half green, its right
    // half the video's black but for the text's green.
    const QByteArray frame =
        orvelle::test::decodeFrame(m_dir->filePath(QStringLiteral("dark_Stamped.y4m")));
    // Channel 1 means are taken over areas inside the drawing's left half, inside its right half,
    // and below it.
    QVERIFY(orvelle::test::channelMean(frame, size, {4, 4, 112, 112}, 1) > 200);
    QVERIFY(orvelle::test::channelMean(frame, size, {124, 4, 112, 112}, 1) < 10);
    QVERIFY(orvelle::test::channelMean(frame, size, {4, 124, 230, 100}, 1) < 10);
    // The run's error output must hold no message naming QStandardPaths.
    QVERIFY2(!finished.err.contains(QStringLiteral("QStandardPaths")), qPrintable(finished.err));
}

#include "TestCli.moc"
