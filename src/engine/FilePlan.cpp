/*
 * Builds the plan for stamping one source. PlanFile picks the container, the video encoder, each
 * stream's handling and the tag arguments, then gathers the notes. A problem is stored in failure
 * rather than thrown. keepFilter is called later, only for chains that need a script, and the plan
 * owns the temporary folder so the script lives as long as the plan.
 */
#include "engine/FilePlan.h"

#include "engine/TagPlan.h"
#include "platform/PathHelpers.h"

#include <QFile>

namespace orvelle {

bool FilePlan::keepFilter(const QString& filter) {
    // A chain that needs no script stays on the command line and filterScript is left untouched.
    if (!NeedsFilterScript(filter))
        return true;
    // A private folder; the encoder reads the chain with "-filter_script".
    scriptFolder = std::make_unique<QTemporaryDir>();
    QFile file(scriptFolder->filePath(QStringLiteral("stamp.filter")));
    const QByteArray text = filter.toUtf8();
    // Every step must succeed and every byte must be written; a short write counts as failure.
    if (scriptFolder->isValid() && file.open(QIODevice::WriteOnly) &&
        file.write(text) == text.size() && file.flush()) {
        target.filterScript = file.fileName();
        return true;
    }
    // The folder's error is used when the folder could not be made, otherwise the file's error.
    failure = QStringLiteral("the stamp's filter could not be written to a file: ") +
              (scriptFolder->isValid() ? file.errorString() : scriptFolder->errorString());
    return false;
}

QStringList FilePlan::notes() const {
    return target.streams.notes() + otherNotes;
}

QString ResultContainer(const QString& output, const MediaFacts& source) {
    const QString named = ContainerForName(FileNameOf(output));
    // The output's name wins; the source's container is the fallback, and it can be empty too.
    return named.isEmpty() ? ContainerOfSource(source) : named;
}

namespace {

// Dynamic HDR descriptions travel with each picture's bits, which are encoded anew.
QStringList hdrNotes(const MediaFacts& source) {
    QStringList notes;
    for (const StreamFacts& stream : source.streams) {
        // Only the stamped video stream is checked for dynamic HDR data.
        if (stream.index != source.videoStream)
            continue;
        if (stream.dolbyVision)
            notes.append(QStringLiteral("Dolby Vision metadata left out: it cannot be kept when "
                                        "the picture is encoded again"));
        if (stream.hdr10Plus)
            notes.append(QStringLiteral("HDR10+ metadata left out: it cannot be kept when the "
                                        "picture is encoded again"));
    }
    return notes;
}

} // namespace

FilePlan PlanFile(const MediaFacts& source, const QString& output, const QString& writtenPath,
                  int quality) {
    FilePlan plan;
    StampTarget& target = plan.target;
    target.output = writtenPath;
    // Matroska holds whatever the source has, for a source no muxer writes.
    target.container = ResultContainer(output, source);
    if (target.container.isEmpty())
        target.container = QStringLiteral("matroska");
    target.video = ChooseVideoEncoding(source, target.container, quality);
    // A plan that fails here returns with its streams and tags unplanned.
    if (target.video.encoder.isEmpty()) {
        plan.failure = QStringLiteral("no video encoder for %1 is installed")
                           .arg(ContainerTitle(target.container));
        return plan;
    }
    target.streams = PlanStreams(source, target.container, target.video.codec);
    const TagPlan tags = PlanTags(source, target.container);
    target.tagArguments = tags.arguments;
    // Tag notes come before HDR notes; notes() puts both after the stream notes.
    plan.otherNotes = tags.notes + hdrNotes(source);
    return plan;
}

} // namespace orvelle
