/*
 * Builds the help text from fixed paragraphs joined by a blank CRLF line. It decides whether a
 * support address is worth appending by pulling its host out of a mail address or a URL. That host
 * is then matched against reserved example and test domain names.
 */
#include "ui/HelpText.h"

#include <QStringList>
#include <QUrl>

namespace orvelle {

// The paragraphs quote captions such as "Start Stamping" literally, so these strings do not follow
// a caption renamed in the window.
QString helpText(const QString& supportPage) {
    // Lines within a paragraph are separated by CRLF, as are the paragraphs below; a reader that
    // wants bare newlines, as HelpWindow does, has to convert them.
    const QStringList paragraphs = {
        QStringLiteral(
            "Getting started: add videos with \"Add Video File(s)\", \"Add All Video(s) In "
            "Folder\" or "
            "by dropping them on the list; choose what to stamp below \"Stamp Text\", its font, "
            "colour and place; the preview shows the stamp on the selected video. Choose where "
            "the results go, then press \"Start Stamping\". Your videos are never changed: each "
            "result is a new file."),
        QStringLiteral(
            "What to stamp:\r\n"
            "- \"Stamp your text on all images\": the text in the \"Stamp Text\" box, e.g. "
            "\"Holiday 2026\".\r\n"
            "- \"Stamp time on all images\", \"Stamp date on all images\", \"Stamp time and date "
            "on all images\": the moment each file is stamped, e.g. 14:03:27, 13/12/2026 or "
            "13/12/2026 14:03:27.\r\n"
            "- \"Stamp filename on all images\": the file's name, e.g. beach.mp4; \"Stamp "
            "filename on all images without extension\": e.g. beach; \"Stamp full path on all "
            "images\": e.g. /home/anna/Videos/beach.mp4.\r\n"
            "- \"Date Created\", \"Date Modified\", \"Date Accessed\": that date of the file, "
            "e.g. 02/08/2026; \"Time Created\", \"Time Modified\", \"Time Accessed\": that time, "
            "e.g. 09:15:00; \"Date and Time Created\", \"Date and Time Modified\", \"Date and "
            "Time Accessed\": both, e.g. 02/08/2026 09:15:00. One fixed stamp for the whole "
            "video.\r\n"
            "- \"Running time from recording start\": each frame shows the time it was recorded, "
            "e.g. 09:15:00 and a second later 09:15:01, counted from the recording's start that "
            "the video holds (else from the file's modified time less the video's length); "
            "\"Running date and time from recording start\" adds the date.\r\n"
            "- \"Elapsed time\": the time since the first frame, e.g. 00:01:30 a minute and a half "
            "in.\r\n"
            "- \"Your own pattern\": the \"Stamp Text\" box with fields in braces, e.g. \"CAM 2 "
            "{recorded:yyyy-MM-dd HH:mm:ss}\" or \"{stem} {modified:dd/MM/yyyy}\".\r\n"
            "Dates and times are written the way your system's language and region write them. "
            "The running stamps move with the video at any frame rate; \"Show Milliseconds\" "
            "adds the milliseconds to them and leaves the other stamps as they are. \"Clock "
            "correction\" (\u00b1[D:]HH:MM:SS) is added to the recording's start the running "
            "stamps count from: -1:00:00 for a camera whose clock was an hour ahead."),
        QStringLiteral(
            "The fields of a pattern: {name}, {stem} (the name without extension), {path}, "
            "{folder}, {created}, {modified}, {accessed}, {now} (when the file is processed), "
            "{recorded} (the running date and time from the recording's start), {elapsed} (the "
            "running time since the first frame), {frame} (the running frame number, from 0) and "
            "{duration}. A date or time field takes a format after a colon, written with these "
            "letters: yyyy the year, MM the month as a number, MMM or MMMM its name, dd the day, "
            "ddd or dddd the weekday, HH the hour (hh up to 12, with AP for AM or PM), mm the "
            "minutes, ss the seconds, zzz the milliseconds; other text goes in single quotes; {{ "
            "and }} are "
            "braces, and the pattern may span lines. E.g. \"{recorded:d MMMM yyyy h:mm:ss AP}\"."),
        QStringLiteral(
            "Several stamps: the \"Stamps\" list draws its stamps in order, each over the ones "
            "before it, in one pass. The choices beside it show and change the stamp selected "
            "in it: its text or kind, font and size, colours, box, place, milliseconds and "
            "clock correction. \"Add Text Stamp\" adds a text with the first stamp's look; "
            "\"Add Picture...\" adds a PNG, JPEG, WebP or SVG picture with its transparency, whose "
            "height (a share of the video's) and opacity are chosen under the list and its "
            "place beside it. Ctrl+Z in the list takes back adding, removing or moving a stamp. "
            "E.g. the running date and time lower right, \"CAM 2\" upper left and a logo upper "
            "right, 12 % high."),
        QStringLiteral(
            "Where the results go: with \"Save results to this folder:\" each stamped video goes "
            "into that folder under its own name (beach.mp4); with \"Save results in folder of "
            "original file\", or when the folder is the video's own, it goes beside the original "
            "as beach_Stamped.mp4. The originals are never changed. A result takes the place of an "
            "earlier result of Orvelle only: where a video in the list or another file of yours "
            "already has its name, that file is kept and the result is named beach_Stamped.mp4, "
            "beach_Stamped_2.mp4 and so on. The picture is encoded again with the "
            "stamp at the source's size; every audio and subtitle track, chapters and tags are "
            "kept."),
        QStringLiteral(
            "Keys: Alt and the underlined letter of a caption goes to that control or presses "
            "that button (Alt+S starts stamping); Tab and Shift+Tab move from control to control. "
            "In the list, Delete removes the selected files and Return shows the current one in "
            "the preview. Esc stops a run; the file being stamped is left unwritten."),
    };
    // Six paragraphs give five blank-line gaps; no separator trails the last.
    QString text = paragraphs.join(QStringLiteral("\r\n\r\n"));
    // The contact line is added only for an address whose host is not reserved: a mail address at
    // a host under example.com or a web link to example.org is dropped, while any other address is
    // appended exactly as given.
    if (!supportPage.isEmpty() && !isPlaceholderAddress(supportPage))
        text += QStringLiteral("\r\n\r\nQuestions? Please contact Team Kestrana at ") + supportPage;
    return text;
}

// Takes the part after the last @ as the host when the address has an @ and no "://"; otherwise
// asks QUrl for the host, so a web link with user info before an @ is still parsed as a URL.
bool isPlaceholderAddress(const QString& address) {
    const int at = address.lastIndexOf(QLatin1Char('@'));
    // Case is folded first, so an upper-case domain matches the same as a lower-case one.
    const QString host =
        (at >= 0 && !address.contains(QStringLiteral("://")) ? address.mid(at + 1)
                                                             : QUrl(address).host())
            .toLower();
    // No host, as for a bare word without a scheme or a mail address ending in @, counts as a
    // placeholder, so such a text is never shown as a contact.
    if (host.isEmpty())
        return true;
    // A host matches a name exactly or ends in a dot and that name: the dot keeps a host that
    // merely ends in the same letters apart, so shop.example.com matches while myexample.com does
    // not.
    for (const char* domain :
         {"example", "example.com", "example.net", "example.org", "test", "invalid", "localhost"})
        if (host == QLatin1String(domain) ||
            host.endsWith(QLatin1Char('.') + QLatin1String(domain)))
            return true;
    return false;
}

} // namespace orvelle
