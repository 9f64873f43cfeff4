#include "cli/CliOptions.h"

#include "engine/ClockCorrection.h"
#include "engine/ColorValue.h"
#include "engine/Placement.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "engine/VideoEncoding.h"
#include "platform/FontLocator.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace orvelle {

namespace {

// More encoders at once than this only share the same processors more thinly.
constexpr int kMostJobs = 64;

std::optional<ColorValue> parseColor(QString text) {
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixHexDigits.match(text).hasMatch())
        return std::nullopt;
    const uint rgb = text.toUInt(nullptr, 16);
    return colorValue(int(rgb >> 16), int(rgb >> 8), int(rgb));
}

std::optional<double> parsePercent(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(value >= 0.1 && value <= 100))
        return std::nullopt;
    return value;
}

std::optional<int> parseWhole(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Options that take a value, by their name without dashes.
const QStringList& valueOptions() {
    static const QStringList names = {
        QStringLiteral("text"),    QStringLiteral("kind"),         QStringLiteral("position"),
        QStringLiteral("font"),    QStringLiteral("size"),         QStringLiteral("color"),
        QStringLiteral("box"),     QStringLiteral("out"),          QStringLiteral("jobs"),
        QStringLiteral("preview"), QStringLiteral("clock-offset"), QStringLiteral("quality")};
    return names;
}

QString applyOption(CliOptions& options, const QString& name, const QString& value) {
    StampOptions& stamp = options.stamp;
    if (name == QStringLiteral("text")) {
        stamp.StampText = value;
    } else if (name == QStringLiteral("kind")) {
        const auto kind = parseWhole(value, 0, int(stampKindNames().size()) - 1);
        if (!kind)
            return QStringLiteral("--kind takes a number from 0 to %1, not \"%2\"")
                .arg(stampKindNames().size() - 1)
                .arg(value);
        stamp.StampKind = *kind;
    } else if (name == QStringLiteral("position")) {
        if (!positionNames().contains(value))
            return QStringLiteral("--position takes one of: %1")
                .arg(positionNames().join(QStringLiteral(", ")));
        stamp.Position = value;
    } else if (name == QStringLiteral("font")) {
        if (value.trimmed().isEmpty())
            return QStringLiteral("--font needs a font name");
        if (!isFontInstalled(value))
            return QStringLiteral("no font \"%1\" is installed; the closest are: %2")
                .arg(value, closestFontNames(value).join(QStringLiteral(", ")));
        stamp.FontName = value;
    } else if (name == QStringLiteral("size")) {
        if (value.endsWith(QLatin1Char('%'))) {
            const auto percent = parsePercent(value.chopped(1));
            if (!percent)
                return QStringLiteral("--size takes a share of the video's height from 0.1% "
                                      "to 100%, not \"%1\"")
                    .arg(value);
            stamp.FontSizePercent = *percent;
            return {};
        }
        const auto size = parseWhole(value, 1, 1000);
        if (!size)
            return QStringLiteral("--size takes a whole number of points from 1 to 1000 or a "
                                  "share of the video's height such as 4%, not \"%1\"")
                .arg(value);
        stamp.FontSize = *size;
        stamp.FontSizePercent = 0;
    } else if (name == QStringLiteral("color") || name == QStringLiteral("box")) {
        const auto color = parseColor(value);
        if (!color)
            return QStringLiteral("--%1 takes six hexadecimal digits RRGGBB, not \"%2\"")
                .arg(name, value);
        if (name == QStringLiteral("color")) {
            stamp.FontColor = *color;
        } else {
            stamp.BoxColor = *color;
            stamp.BackgroundType = StampOptions::SolidBox;
        }
    } else if (name == QStringLiteral("quality")) {
        const auto quality = QualityFromName(value);
        if (!quality)
            return QStringLiteral("--quality takes like-source, smaller or best, not \"%1\"")
                .arg(value);
        stamp.Quality = *quality;
    } else if (name == QStringLiteral("jobs")) {
        const auto jobs = parseWhole(value, 1, kMostJobs);
        if (!jobs)
            return QStringLiteral("--jobs takes a number from 1 to %1, not \"%2\"")
                .arg(kMostJobs)
                .arg(value);
        options.jobs = *jobs;
    } else if (name == QStringLiteral("out")) {
        const QFileInfo folder(value);
        if (!folder.isDir())
            return QStringLiteral("--out takes an existing folder; \"%1\" %2")
                .arg(value, folder.exists() ? QStringLiteral("is no folder")
                                            : QStringLiteral("does not exist"));
        stamp.SaveToFolder = true;
        stamp.OutputFolder = folder.absoluteFilePath();
    } else if (name == QStringLiteral("clock-offset")) {
        const auto seconds = parseClockCorrection(value);
        if (!seconds)
            return QStringLiteral("--clock-offset takes ±[D:]HH:MM:SS, such as -1:00:00 or "
                                  "+2:03:00:00, not \"%1\"")
                .arg(value);
        stamp.ClockCorrectionSeconds = *seconds;
    } else if (name == QStringLiteral("preview")) {
        if (value.isEmpty())
            return QStringLiteral("--preview needs the name of the picture to write");
        options.previewFile = QFileInfo(value).absoluteFilePath();
    }
    return {};
}

} // namespace

CliOptions ParseCliArguments(const QStringList& arguments, const StampOptions& defaults) {
    CliOptions options;
    options.stamp = defaults;
    bool filesOnly = false;
    bool kindGiven = false;
    bool textGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!filesOnly && argument == QStringLiteral("-h")) {
            options.help = true;
            continue;
        }
        if (filesOnly || !argument.startsWith(QStringLiteral("--"))) {
            options.files.append(QFileInfo(argument).absoluteFilePath());
            continue;
        }
        if (argument == QStringLiteral("--")) {
            filesOnly = true;
            continue;
        }
        QString name = argument.mid(2);
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (name == QStringLiteral("help")) {
            options.help = true;
        } else if (name == QStringLiteral("version")) {
            options.version = true;
        } else if (name == QStringLiteral("no-box")) {
            options.stamp.BackgroundType = StampOptions::Transparent;
        } else if (name == QStringLiteral("dry-run")) {
            options.dryRun = true;
        } else if (name == QStringLiteral("milliseconds") ||
                   name == QStringLiteral("no-milliseconds")) {
            options.stamp.ShowMilliseconds = name == QStringLiteral("milliseconds");
        } else if (valueOptions().contains(name)) {
            if (!inlineValue) {
                if (++i >= arguments.size()) {
                    options.error = QStringLiteral("--%1 needs a value").arg(name);
                    return options;
                }
                value = arguments[i];
            }
            options.error = applyOption(options, name, value);
            if (!options.error.isEmpty())
                return options;
            kindGiven = kindGiven || name == QStringLiteral("kind");
            textGiven = textGiven || name == QStringLiteral("text");
        } else {
            options.error = QStringLiteral("unknown option %1").arg(argument);
            return options;
        }
    }
    // A text of one's own is what kind 0 stamps: asking for one means that kind, whatever
    // kind the window last saved.
    if (textGiven && !kindGiven)
        options.stamp.StampKind = 0;
    if (options.stamp.StampKind == kPatternKind && !textGiven)
        options.stamp.StampText = defaultOwnText(kPatternKind);
    if (const QString problem = StampPatternProblem(options.stamp); !problem.isEmpty()) {
        options.error = QStringLiteral("the pattern cannot be drawn: ") + problem;
        return options;
    }
    if (options.files.isEmpty() && !options.help && !options.version)
        options.error = QStringLiteral("no video files given");
    else if (!options.previewFile.isEmpty() && options.files.size() > 1)
        options.error =
            QStringLiteral("--preview draws on one video file, not %1").arg(options.files.size());
    return options;
}

QString cliUsageText() {
    QString kinds;
    for (qsizetype i = 0; i < stampKindNames().size(); ++i)
        kinds += QStringLiteral("                    %1  %2\n").arg(i, 2).arg(stampKindNames()[i]);
    return QStringLiteral(
               "Usage: orvelle-cli [OPTIONS] FILE...\n"
               "       orvelle-cli --preview PICTURE.png [OPTIONS] FILE\n"
               "Burns a text stamp into every FILE with the installed FFmpeg.\n"
               "Kind, place, font, size and colours default to the choices last saved by the\n"
               "Orvelle window; the options below override them.\n\n"
               "  --text T        the stamp text; without --kind it means kind 0; with\n"
               "                  --kind %2 a pattern (see PATTERNS)\n"
               "  --kind N        what to stamp, 0 to %1:\n")
               .arg(stampKindNames().size() - 1)
               .arg(kPatternKind) +
           kinds +
           QStringLiteral(
               "  --milliseconds  the running clocks (kinds 16 to 18) show milliseconds\n"
               "  --no-milliseconds  they show whole seconds\n"
               "  --clock-offset ±[D:]HH:MM:SS  correct the recording's start that kinds 16\n"
               "                  and 17 and {recorded} count from: -1:00:00 for a camera\n"
               "                  clock an hour ahead, +2:00:00:00 for one two days behind\n"
               "  --position NAME where: %1\n"
               "  --font NAME     the font face, an installed family\n"
               "  --size N        the font size in points\n"
               "  --size P%       the text's size as a share of each video's height (4%)\n"
               "  --color RRGGBB  the text colour, six hex digits red-green-blue\n"
               "  --box RRGGBB    draw the text on a solid box of this colour\n"
               "                  (without it: the background last saved by the window)\n"
               "  --no-box        draw the text without a box\n"
               "  --out DIR       save the results into DIR, an existing folder, under their\n"
               "                  own names\n"
               "                  (without it: next to each source as NAME_Stamped.EXT)\n"
               "  --quality Q     how the stamped video is encoded: like-source (its look at\n"
               "                  about its size), smaller (smaller files at some loss) or\n"
               "                  best (visually lossless whatever the size)\n"
               "                  (without it: the quality last saved by the window)\n"
               "  --jobs N        stamp up to N files at once (default 1)\n"
               "  --dry-run       print one sh command line per file; stamp nothing\n"
               "  --preview PICTURE.png  write the first frame of FILE with the stamp drawn\n"
               "                  on it as a PNG picture; stamp nothing\n"
               "  -h, --help      show this text\n"
               "  --version       show the version\n\n"
               "PATTERNS\n"
               "A pattern is text with fields in braces; {{ and }} are braces, and it may\n"
               "span lines. Fields: {name} the file's name, {stem} the name without its\n"
               "extension, {path} the full path, {folder} its folder, {created}, {modified},\n"
               "{accessed} the file's times, {now} when the file is processed, {recorded}\n"
               "the running date and time from the recording's start (as kind 17),\n"
               "{elapsed} the running time since the first frame (as kind 18), {frame} the\n"
               "running frame number from 0, {duration} the video's length. A date or time\n"
               "field takes a format after a colon in Qt's codes (yyyy MM MMM dd ddd HH hh\n"
               "mm ss zzz AP; text in single quotes). For example:\n"
               "  --kind 19 --text 'CAM 2 {recorded:yyyy-MM-dd HH:mm:ss}'\n"
               "  --kind 19 --text '{stem}  {modified:dd/MM/yyyy}  {elapsed:HH:mm:ss.zzz}'\n"
               "  --kind 19 --text '{recorded:d MMMM yyyy h:mm:ss AP}'\n\n"
               "Progress goes to standard error.\n"
               "Exit status: 0 every file was stamped, 1 a file could not be stamped,\n"
               "2 the arguments are wrong.\n")
               .arg(positionNames().join(QStringLiteral(", ")));
}

} // namespace orvelle
