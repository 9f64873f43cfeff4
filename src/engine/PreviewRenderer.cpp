/*
 * Runs one preview encoder at a time without blocking. render abandons the current process and
 * starts a new one. finish runs on exit or on a failed start. It ignores any process that is no
 * longer current, then emits rendered with standard output or failed with the encoder's last error
 * line.
 */
#include "engine/PreviewRenderer.h"

#include "engine/EncoderMessages.h"

namespace orvelle {

PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent) {}

PreviewRenderer::~PreviewRenderer() {
    // The window is going: the encoder is ended and reaped here, as nothing runs after this.
    if (m_process) {
        // Disconnected first, so finish never runs on an object being destroyed.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished();
    }
}

void PreviewRenderer::abandon() {
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    // No signal of this process reaches finish any more, so its picture is never emitted.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Deleted once it has ended, so nobody waits for the kill to take effect.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

void PreviewRenderer::render(const ProcessCommand& command) {
    abandon();
    auto* process = new QProcess(this);
    m_process = process;
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process] { finish(process); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A failed start emits no finished signal, so only this error calls finish.
        if (error == QProcess::FailedToStart)
            finish(process);
    });
    process->start(command.program, command.arguments);
}

void PreviewRenderer::finish(QProcess* process) {
    // Stale processes, or a second call for the same one, end here.
    if (process != m_process)
        return;
    m_process = nullptr;
    // Deleted later, so its output can still be read below.
    process->deleteLater();
    const QByteArray picture = process->readAllStandardOutput();
    if (process->error() != QProcess::FailedToStart &&
        process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
        !picture.isEmpty()) {
        Q_EMIT rendered(picture);
        return;
    }
    const QString said = EncoderErrorLine(process->readAllStandardError());
    Q_EMIT failed(said.isEmpty() ? QStringLiteral("The encoder drew no picture.") : said);
}

} // namespace orvelle
