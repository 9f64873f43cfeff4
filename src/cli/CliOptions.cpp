/*
 * Turns orvelle-cli's arguments into a CliOptions built over the window's saved StampOptions, and
 * writes the usage text. ParseCliArguments walks the arguments once. It collects files, applies
 * the run-wide options (--out, --jobs, --preview, --quality) at once through applyOption, and
 * gathers each stamp's options into a list that --and ends. Once everything is read, applyStamps
 * checks each list against its kind of stamp with misfit and applies it through applyTextStamp or
 * applyPicture. The first stamp is settled before any further text stamp copies its look. Every
 * check returns a message for the user, and the first problem found ends the parse with
 * options.error set.
 */
#include "cli/CliOptions.h"

#include "engine/ClockCorrection.h"
#include "engine/ColorValue.h"
#include "engine/PictureFile.h"
#include "engine/Placement.h"
#include "engine/StampDrawing.h"
#include "engine/StampTextResolver.h"
#include "engine/VideoEncoding.h"
#include "platform/FontLocator.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace orvelle {

namespace {

// More encoders at once than this only share the same processors more thinly.
constexpr int kMostJobs = 64;

// Accepts exactly six hex digits with at most one leading '#'; a three-digit shorthand, a colour
// name or an alpha channel is refused.
std::optional<ColorValue> parseColor(QString text) {
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixHexDigits.match(text).hasMatch())
        return std::nullopt;
    // Six hex digits fit in 24 bits, so the conversion cannot overflow. Each shift brings one
    // channel to the low byte: for FF8000, red gets FF, and the green and blue arguments hold 80
    // and 00 in their low bytes, with the higher channels still above them.
    const uint rgb = text.toUInt(nullptr, 16);
    return colorValue(int(rgb >> 16), int(rgb >> 8), int(rgb));
}

// A share of the video's height from 0.1 to 100 inclusive, decimals allowed: "4" gives 4.0, while
// "0.05" and "abc" give nothing.
std::optional<double> parsePercent(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Written as a negated range test, so a NaN, which fails every comparison, is refused too.
    if (!ok || !(value >= 0.1 && value <= 100))
        return std::nullopt;
    return value;
}

// A whole number from low to high, both ends included; text that is no integer, such as "2.5",
// gives nothing.
std::optional<int> parseWhole(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Options of the whole run that take a value, by their name without dashes.
const QStringList& runValueOptions() {
    // These are applied as soon as they are read, to the run and the first stamp, instead of being
    // gathered into a stamp's list.
    static const QStringList names = {QStringLiteral("out"), QStringLiteral("jobs"),
                                      QStringLiteral("preview"), QStringLiteral("quality")};
    return names;
}

// Options of one stamp that take a value.
const QStringList& stampValueOptions() {
    static const QStringList names = {QStringLiteral("text"),     QStringLiteral("kind"),
                                      QStringLiteral("position"), QStringLiteral("font"),
                                      QStringLiteral("size"),     QStringLiteral("color"),
                                      QStringLiteral("box"),      QStringLiteral("picture"),
                                      QStringLiteral("opacity"),  QStringLiteral("clock-offset")};
    return names;
}

// Options of one stamp that take none.
const QStringList& stampFlags() {
    static const QStringList names = {QStringLiteral("no-box"), QStringLiteral("milliseconds"),
                                      QStringLiteral("no-milliseconds")};
    return names;
}

// The options a picture stamp takes; every other stamp option is a text stamp's.
const QStringList& pictureOptions() {
    // misfit refuses any other option in a list that holds --picture, and refuses --opacity in a
    // list without one.
    static const QStringList names = {QStringLiteral("picture"), QStringLiteral("size"),
                                      QStringLiteral("position"), QStringLiteral("opacity")};
    return names;
}

// One stamp's options as given, in order: each name without dashes and its value.
using StampArguments = QList<QPair<QString, QString>>;

// Checks one option and stores it in `stamp` or `options`, returning the user's message on a bad
// value and an empty string otherwise. Flags ignore `value`. Two names have no branch here,
// picture and opacity. They never arrive, because every list with --picture goes to
// applyPictureOption and misfit refuses --opacity elsewhere.
QString applyOption(CliOptions& options, StampOptions& stamp, const QString& name,
                    const QString& value) {
    if (name == QStringLiteral("no-box")) {
        // Later options win: "--box 000000 --no-box" ends transparent, while "--no-box --box
        // 000000" ends with the box.
        stamp.BackgroundType = StampOptions::Transparent;
    } else if (name == QStringLiteral("milliseconds") ||
               name == QStringLiteral("no-milliseconds")) {
        stamp.ShowMilliseconds = name == QStringLiteral("milliseconds");
    } else if (name == QStringLiteral("text")) {
        stamp.StampText = value;
    } else if (name == QStringLiteral("kind")) {
        // The range follows the kind names list, from 0 to one less than its size.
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
        // A blank name is refused before the installed fonts are searched. A name that is not
        // installed gets the closest installed names in its message.
        if (value.trimmed().isEmpty())
            return QStringLiteral("--font needs a font name");
        if (!isFontInstalled(value))
            return QStringLiteral("no font \"%1\" is installed; the closest are: %2")
                .arg(value, closestFontNames(value).join(QStringLiteral(", ")));
        stamp.FontName = value;
    } else if (name == QStringLiteral("size")) {
        // A trailing % picks a share of the height: "4%" sets FontSizePercent to 4 and returns
        // early, leaving FontSize as it was.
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
        // A point size also sets the share to 0, so a share from the defaults does not carry over:
        // "24" gives FontSize 24 and FontSizePercent 0.
        stamp.FontSizePercent = 0;
    } else if (name == QStringLiteral("color") || name == QStringLiteral("box")) {
        const auto color = parseColor(value);
        if (!color)
            return QStringLiteral("--%1 takes six hexadecimal digits RRGGBB, not \"%2\"")
                .arg(name, value);
        // --box also makes the background a solid box, so giving its colour is enough to get one.
        if (name == QStringLiteral("color")) {
            stamp.FontColor = *color;
        } else {
            stamp.BoxColor = *color;
            stamp.BackgroundType = StampOptions::SolidBox;
        }
    } else if (name == QStringLiteral("quality")) {
        // This branch and those for --jobs, --out and --preview are reached only from the run
        // options, so --quality writes the first stamp's quality.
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
        // The folder must already exist. A relative path is stored absolute, and the message tells
        // a missing path apart from a file.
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
        // An empty value, as from "--preview=" or an empty argument, is refused. Otherwise the
        // path is stored absolute and need not exist yet.
        if (value.isEmpty())
            return QStringLiteral("--preview needs the name of the picture to write");
        options.previewFile = QFileInfo(value).absoluteFilePath();
    }
    return {};
}

// The picture counterpart of applyOption, for the four options misfit lets through to a picture
// stamp.
QString applyPictureOption(PictureStamp& picture, const QString& name, const QString& value) {
    if (name == QStringLiteral("picture")) {
        // PictureProblem's message, when there is one, is passed on after the option's name; a
        // good path is stored absolute.
        if (const QString problem = PictureProblem(value); !problem.isEmpty())
            return QStringLiteral("--picture: ") + problem;
        picture.File = QFileInfo(value).absoluteFilePath();
    } else if (name == QStringLiteral("size")) {
        // A picture's size must be a share: "12%" gives 12.0, while "12" without % is refused
        // instead of being read as points.
        const auto percent =
            value.endsWith(QLatin1Char('%')) ? parsePercent(value.chopped(1)) : std::nullopt;
        if (!percent)
            return QStringLiteral("--size of a picture takes a share of the video's height "
                                  "from 0.1% to 100%, not \"%1\"")
                .arg(value);
        picture.SizePercent = *percent;
    } else if (name == QStringLiteral("position")) {
        if (!positionNames().contains(value))
            return QStringLiteral("--position takes one of: %1")
                .arg(positionNames().join(QStringLiteral(", ")));
        picture.Position = value;
    } else if (name == QStringLiteral("opacity")) {
        // Opacity is a whole percentage: "50%" gives 50, while "50.5%" and "50" are refused.
        const auto percent =
            value.endsWith(QLatin1Char('%')) ? parseWhole(value.chopped(1), 0, 100) : std::nullopt;
        if (!percent)
            return QStringLiteral("--opacity takes a whole share from 0% to 100%, not \"%1\"")
                .arg(value);
        picture.OpacityPercent = *percent;
    }
    return {};
}

// One --picture anywhere in the list makes the whole list a picture stamp, wherever it stands
// among the other options.
bool isPicture(const StampArguments& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const auto& argument) {
        return argument.first == QStringLiteral("picture");
    });
}

// The option of `arguments` that does not fit the kind of stamp they describe; empty when all
// fit.
QString misfit(const StampArguments& arguments) {
    const bool picture = isPicture(arguments);
    // Returns the first misfit in the order given. --opacity in a text stamp gets its own message
    // pointing to --picture.
    for (const auto& [name, value] : arguments) {
        if (picture && !pictureOptions().contains(name))
            return QStringLiteral("--%1 does not fit a picture stamp").arg(name);
        if (!picture && name == QStringLiteral("opacity"))
            return QStringLiteral("--opacity fits a picture stamp only; --picture FILE makes "
                                  "one");
    }
    return {};
}

// Applies one text stamp's options to `stamp`; the problem, if any.
QString applyTextStamp(CliOptions& options, StampOptions& stamp, const StampArguments& arguments) {
    // Both flags are tracked over the whole list, so the kind rule below holds whichever of --text
    // and --kind comes first.
    bool kindGiven = false;
    bool textGiven = false;
    for (const auto& [name, value] : arguments) {
        if (const QString error = applyOption(options, stamp, name, value); !error.isEmpty())
            return error;
        kindGiven = kindGiven || name == QStringLiteral("kind");
        textGiven = textGiven || name == QStringLiteral("text");
    }
    // A text of one's own is what kind 0 stamps: asking for one means that kind, whatever
    // kind the window last saved.
    if (textGiven && !kindGiven)
        stamp.StampKind = 0;
    // Without --text, a pattern kind takes defaultOwnText for that kind in place of the text the
    // defaults held. This also happens for an empty list, such as the first list before a leading
    // --and.
    if (stamp.StampKind == kPatternKind && !textGiven)
        stamp.StampText = defaultOwnText(kPatternKind);
    // The pattern is checked only after every option is applied, so the message concerns the final
    // kind and text.
    if (const QString problem = StampPatternProblem(stamp); !problem.isEmpty())
        return QStringLiteral("the pattern cannot be drawn: ") + problem;
    return {};
}

// Applies the options in order and stops at the first problem.
QString applyPicture(PictureStamp& picture, const StampArguments& arguments) {
    for (const auto& [name, value] : arguments)
        if (const QString error = applyPictureOption(picture, name, value); !error.isEmpty())
            return error;
    return {};
}

// Applies the stamps' options: the first to the first stamp (a picture there leaves the first
// text stamp empty and goes before the others), each after an --and to a further stamp that
// starts with the first stamp's look. With no --and the saved further stamps stay.
QString applyStamps(CliOptions& options, const QList<StampArguments>& stamps) {
    // `first` refers to options.stamp itself, so the first list changes the stamp the run uses.
    StampOptions& first = options.stamp;
    QList<FurtherStamp> further;
    for (qsizetype i = 0; i < stamps.size(); ++i) {
        // Messages carry the stamp's number, counted from 1, only when there are several stamps,
        // as in "stamp 2: --opacity fits ...".
        const QString which =
            stamps.size() > 1 ? QStringLiteral("stamp %1: ").arg(i + 1) : QString();
        if (const QString problem = misfit(stamps[i]); !problem.isEmpty())
            return which + problem;
        FurtherStamp stamp;
        if (isPicture(stamps[i])) {
            // A picture is kept among the further stamps, even when it is the first list.
            stamp.kind = FurtherStamp::Picture;
            if (const QString error = applyPicture(stamp.picture, stamps[i]); !error.isEmpty())
                return which + error;
            if (i == 0) {
                // The saved first stamp's kind and text are dropped. Its font, colours and the
                // rest of its look stay, for later text stamps to copy.
                first.StampKind = 0;
                first.StampText.clear();
            }
        } else {
            // Lists run in order and the first has i == 0, so this copy always sees the finished
            // first stamp, run options included. For i == 0 it goes unused.
            StampOptions text = first;
            if (const QString error = applyTextStamp(options, i == 0 ? first : text, stamps[i]);
                !error.isEmpty())
                return which + error;
            // The first text stamp is options.stamp itself, so it is not added to the further
            // stamps.
            if (i == 0)
                continue;
            stamp.text = text;
        }
        further.append(stamp);
    }
    // A single list of text options keeps the further stamps saved by the window. Any --and, or a
    // picture as the only stamp, replaces them with those built here.
    if (stamps.size() > 1 || !further.isEmpty())
        first.FurtherStamps = further;
    return {};
}

} // namespace

// Anything not starting with "--", other than -h, is a file, made absolute against the current
// folder.
CliOptions ParseCliArguments(const QStringList& arguments, const StampOptions& defaults) {
    CliOptions options;
    options.stamp = defaults;
    bool filesOnly = false;
    // One list always exists for the first stamp, possibly empty; each --and appends another.
    QList<StampArguments> stamps(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!filesOnly && argument == QStringLiteral("-h")) {
            options.help = true;
            continue;
        }
        // Single-dash arguments other than -h, such as "-v", are taken as file names.
        if (filesOnly || !argument.startsWith(QStringLiteral("--"))) {
            options.files.append(QFileInfo(argument).absoluteFilePath());
            continue;
        }
        // After "--", every argument is a file, even "-h" or "--and".
        if (argument == QStringLiteral("--")) {
            filesOnly = true;
            continue;
        }
        QString name = argument.mid(2);
        QString value;
        // Only the first '=' splits: "--text=a=b" gives the name "text" and the value "a=b".
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool inlineValue = equals >= 0;
        if (inlineValue) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        const bool takesValue =
            runValueOptions().contains(name) || stampValueOptions().contains(name);
        // A separate value is taken whatever it looks like: "--text --kind" makes "--kind" the
        // text.
        if (takesValue && !inlineValue) {
            if (++i >= arguments.size()) {
                options.error = QStringLiteral("--%1 needs a value").arg(name);
                return options;
            }
            value = arguments[i];
        }
        if (name == QStringLiteral("help")) {
            options.help = true;
        } else if (name == QStringLiteral("version")) {
            options.version = true;
        } else if (name == QStringLiteral("dry-run")) {
            options.dryRun = true;
        } else if (name == QStringLiteral("and")) {
            // Before any stamp option it keeps the saved first stamp and adds to it.
            if (stamps.size() > 1 && stamps.last().isEmpty()) {
                // Only an empty list after an earlier --and is refused, so "--and --and" fails
                // while a leading --and passes.
                options.error = QStringLiteral("--and follows --and with no stamp's options "
                                               "between them");
                return options;
            }
            stamps.append(StampArguments());
        } else if (stampValueOptions().contains(name) || stampFlags().contains(name)) {
            // Stamp options are only collected here. Their values are checked after all arguments
            // are read, so a run option or unknown option problem met while reading is reported
            // first.
            stamps.last().append({name, value});
        } else if (runValueOptions().contains(name)) {
            // Run options go straight to options.stamp, the first stamp. Further text stamps
            // copied from it later carry the same output folder and quality.
            options.error = applyOption(options, options.stamp, name, value);
            if (!options.error.isEmpty())
                return options;
        } else {
            // The message shows the argument as typed, including any "=value".
            options.error = QStringLiteral("unknown option %1").arg(argument);
            return options;
        }
    }
    // A trailing --and is caught here, because the loop checks an --and's empty list only when the
    // next --and arrives.
    if (stamps.size() > 1 && stamps.last().isEmpty()) {
        options.error = QStringLiteral("--and is followed by no stamp's options");
        return options;
    }
    // --help and --version do not skip the stamp checks, so a bad stamp option is still reported
    // alongside them.
    options.error = applyStamps(options, stamps);
    if (!options.error.isEmpty())
        return options;
    // Without --help or --version at least one file is needed. --preview then allows exactly one,
    // since an empty file list has already failed.
    if (options.files.isEmpty() && !options.help && !options.version)
        options.error = QStringLiteral("no video files given");
    else if (!options.previewFile.isEmpty() && options.files.size() > 1)
        options.error =
            QStringLiteral("--preview draws on one video file, not %1").arg(options.files.size());
    return options;
}

// Lists each kind on its own line, its number right-aligned in two places followed by its name;
// kind 3 starts " 3".
QString cliUsageText() {
    QString kinds;
    for (qsizetype i = 0; i < stampKindNames().size(); ++i)
        kinds += QStringLiteral("                    %1  %2\n").arg(i, 2).arg(stampKindNames()[i]);
    // The arg calls bind tighter than +, so each block's markers are filled before the kind names
    // are joined in. The second block's arg fills only its own %1.
    return QStringLiteral(
               "Usage: orvelle-cli [OPTIONS] FILE...\n"
               "       orvelle-cli --preview PICTURE.png [OPTIONS] FILE\n"
               "Burns stamps, texts and pictures, into every FILE with the installed FFmpeg,\n"
               "all in one pass.\n"
               "Kind, place, font, size and colours default to the choices last saved by the\n"
               "Orvelle window, and so do its further stamps; the options below override them.\n"
               "They describe the first stamp; --and begins the next one (see STAMPS).\n\n"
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
               "  --and           end this stamp's options and begin the next stamp's\n"
               "  --picture FILE  this stamp is a picture: a PNG, JPEG, WebP or SVG file,\n"
               "                  drawn with its transparency; it takes --size P%,\n"
               "                  --position and --opacity\n"
               "  --size P%       (of a picture) its height as a share of each video's (10%);\n"
               "                  a picture too wide for the frame at that height is drawn\n"
               "                  as wide as the frame\n"
               "  --opacity P%    (of a picture) how opaque it is drawn (100%)\n"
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
               "STAMPS\n"
               "Stamps are drawn in order, each over the ones before it. A stamp after --and\n"
               "starts with the first stamp's font, size, colours and box; a picture takes only\n"
               "--picture, --size, --position and --opacity. With --and the command line's\n"
               "stamps replace the further stamps the window saved; --and before any stamp\n"
               "option keeps the saved first stamp. For example, the running date and time,\n"
               "the camera's name and a logo:\n"
               "  orvelle-cli --kind 17 --position Lower-right --and --kind 0 --text 'CAM 2' \\\n"
               "      --position Upper-left --and --picture logo.png --position Upper-right \\\n"
               "      --size 12% ~/Videos/*.mp4\n\n"
               "Progress goes to standard error.\n"
               "Exit status: 0 every file was stamped, 1 a file could not be stamped,\n"
               "2 the arguments are wrong.\n")
               .arg(positionNames().join(QStringLiteral(", ")));
}

} // namespace orvelle
