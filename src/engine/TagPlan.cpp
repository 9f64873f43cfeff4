/*
 * PlanTags decides how the tags of a source are written into an MP4 result. It ignores the entries
 * that describe the file itself and sorts the rest into names the iTunes writer lacks and names
 * without a dot. When every name is one the iTunes writer knows, the plan is empty. Otherwise the
 * muxer is switched to QuickTime keys, unless a cover picture is present, in which case the
 * unwritable tags are dropped. Either way, a note tells the user what changed.
 */
#include "engine/TagPlan.h"

#include <QSet>

namespace orvelle {

namespace {

// "ipod" gets the same tag handling as "mp4".
bool isMp4(const QString& container) {
    return container == QStringLiteral("mp4") || container == QStringLiteral("ipod");
}

// What the reader reports of the file itself rather than tags of the user's: the brands,
// the creation time (written in the header), the writing program (always written anew).
bool describesTheFile(const QString& key) {
    // Built once, on the first call, and shared by every later call.
    static const QSet<QString> keys = {
        QStringLiteral("major_brand"),       QStringLiteral("minor_version"),
        QStringLiteral("compatible_brands"), QStringLiteral("creation_time"),
        QStringLiteral("encoder"),           QStringLiteral("handler_name")};
    return keys.contains(key);
}

// The names the MP4 muxer writes as iTunes tags (or, for the place, in the user data).
bool itunesWrites(const QString& key) {
    static const QSet<QString> keys = {QStringLiteral("title"),
                                       QStringLiteral("artist"),
                                       QStringLiteral("author"),
                                       QStringLiteral("album_artist"),
                                       QStringLiteral("album"),
                                       QStringLiteral("composer"),
                                       QStringLiteral("date"),
                                       QStringLiteral("encoding_tool"),
                                       QStringLiteral("comment"),
                                       QStringLiteral("genre"),
                                       QStringLiteral("copyright"),
                                       QStringLiteral("description"),
                                       QStringLiteral("synopsis"),
                                       QStringLiteral("show"),
                                       QStringLiteral("episode_id"),
                                       QStringLiteral("network"),
                                       QStringLiteral("keywords"),
                                       QStringLiteral("lyrics"),
                                       QStringLiteral("grouping"),
                                       QStringLiteral("compilation"),
                                       QStringLiteral("gapless_playback"),
                                       QStringLiteral("hd_video"),
                                       QStringLiteral("media_type"),
                                       QStringLiteral("track"),
                                       QStringLiteral("disc"),
                                       QStringLiteral("episode_sort"),
                                       QStringLiteral("season_number"),
                                       QStringLiteral("location"),
                                       QStringLiteral("location-eng")};
    return keys.contains(key);
}

// QuickTime keys are named in reverse domain form ("com.apple.quicktime.make").
bool isQuickTimeKey(const QString& key) {
    // Any dot counts, so a dot-less name such as "location-eng" is never treated as a key.
    return key.contains(QLatin1Char('.'));
}

bool hasCover(const MediaFacts& source) {
    for (const StreamFacts& stream : source.streams)
        if (stream.attachedPicture)
            return true;
    return false;
}

} // namespace

TagPlan PlanTags(const MediaFacts& source, const QString& container) {
    TagPlan plan;
    // Any other container gets an empty plan, with no arguments and no notes.
    if (!isMp4(container))
        return plan;
    QStringList unwritable;
    QStringList itunes;
    for (auto tag = source.tags.cbegin(); tag != source.tags.cend(); ++tag) {
        const QString& key = tag.key();
        if (describesTheFile(key))
            continue;
        // The two checks are independent, so one name can land in both lists. A dot-less name the
        // writer lacks is both unwritable and in `itunes`. "title" lands only in `itunes`, and
        // "com.android.capture.fps" only in `unwritable`.
        if (!itunesWrites(key))
            unwritable.append(key);
        if (!isQuickTimeKey(key))
            itunes.append(key);
    }
    // Every tag fits the default iTunes form, so no option is needed.
    if (unwritable.isEmpty())
        return plan;
    // Switching to keys would lose the cover, so the default form stays and the unwritable tags
    // are dropped with a note.
    if (hasCover(source)) {
        plan.notes.append(QStringLiteral("tags %1 left out: MP4 keeps them only without the "
                                         "cover picture")
                              .arg(unwritable.join(QStringLiteral(", "))));
        return plan;
    }
    plan.arguments = {QStringLiteral("-movflags"), QStringLiteral("+use_metadata_tags")};
    // The note is given only when some tags change form. With "title" and
    // "com.android.capture.fps": "tags title kept as QuickTime keys, not iTunes tags: … and
    // com.android.capture.fps can only be keys".
    if (!itunes.isEmpty())
        plan.notes.append(
            QStringLiteral("tags %1 kept as QuickTime keys, not iTunes tags: an "
                           "MP4 holds tags of one kind, and %2 can only be keys")
                .arg(itunes.join(QStringLiteral(", ")), unwritable.join(QStringLiteral(", "))));
    return plan;
}

} // namespace orvelle
