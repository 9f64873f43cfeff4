#pragma once

#include "platform/ProcessCommand.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>

namespace orvelle {

// Runs preview commands one at a time without waiting for them: a newer request ends the
// encoder still drawing an older one, whose picture then never arrives.
class PreviewRenderer : public QObject {
    Q_OBJECT
public:
    explicit PreviewRenderer(QObject* parent = nullptr);
    ~PreviewRenderer() override;

    void render(const ProcessCommand& command);
    bool isRendering() const { return !m_process.isNull(); }

Q_SIGNALS:
    // What the encoder wrote on its standard output: the picture.
    void rendered(const QByteArray& picture);
    // The encoder ended without a picture; `reason` is what it said last.
    void failed(const QString& reason);

private:
    void abandon();
    void finish(QProcess* process);

    QPointer<QProcess> m_process;
};

} // namespace orvelle
