#include "engine/FilePlan.h"

#include "platform/PathHelpers.h"

#include <QFile>

namespace orvelle {

bool FilePlan::keepFilter(const QString& filter) {
    if (!NeedsFilterScript(filter))
        return true;
    // A private folder; the encoder reads the chain with "-filter_script".
    scriptFolder = std::make_unique<QTemporaryDir>();
    QFile file(scriptFolder->filePath(QStringLiteral("stamp.filter")));
    const QByteArray text = filter.toUtf8();
    if (scriptFolder->isValid() && file.open(QIODevice::WriteOnly) &&
        file.write(text) == text.size() && file.flush()) {
        target.filterScript = file.fileName();
        return true;
    }
    failure = QStringLiteral("the stamp's filter could not be written to a file: ") +
              (scriptFolder->isValid() ? file.errorString() : scriptFolder->errorString());
    return false;
}

FilePlan PlanFile(const MediaFacts& source, const QString& output, const QString& writtenPath,
                  int quality) {
    FilePlan plan;
    StampTarget& target = plan.target;
    target.output = writtenPath;
    // A name that says no container gets Matroska, which holds whatever the source has.
    target.container = ContainerForName(FileNameOf(output));
    if (target.container.isEmpty())
        target.container = QStringLiteral("matroska");
    target.padToEven = source.frameSize.width() % 2 != 0 || source.frameSize.height() % 2 != 0;
    target.video = ChooseVideoEncoding(source, target.container, quality);
    if (target.video.encoder.isEmpty()) {
        plan.failure = QStringLiteral("no video encoder for %1 is installed")
                           .arg(ContainerTitle(target.container));
        return plan;
    }
    target.streams = PlanStreams(source, target.container, target.video.codec);
    return plan;
}

} // namespace orvelle
