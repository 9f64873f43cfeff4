#include "cli/ApplicationFor.h"

#include "platform/SvgPicture.h"

#include <QGuiApplication>

namespace orvelle {

namespace {

const QByteArray kPictureOption = QByteArrayLiteral("--picture");
const QByteArray kPictureWithValue = QByteArrayLiteral("--picture=");

// Whether a picture named in `argv` is an SVG drawing; the arguments are read in full later.
bool namesSvg(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            return false;
        if (argument == kPictureOption && i + 1 < argc &&
            IsSvgFile(QString::fromLocal8Bit(argv[i + 1])))
            return true;
        if (argument.startsWith(kPictureWithValue) &&
            IsSvgFile(QString::fromLocal8Bit(argument.mid(kPictureWithValue.size()))))
            return true;
    }
    return false;
}

// Qt Gui's start asks for a runtime folder, which a session without a desktop login has not,
// and says so; the offscreen platform keeps nothing there, so that is no news for the user.
QtMessageHandler g_otherMessages = nullptr;

void quietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        g_otherMessages(type, context, message);
}

bool savesSvg(const QList<FurtherStamp>& saved) {
    for (const FurtherStamp& stamp : saved)
        if (stamp.kind == FurtherStamp::Picture && IsSvgFile(stamp.picture.File))
            return true;
    return false;
}

} // namespace

std::unique_ptr<QCoreApplication> ApplicationFor(int& argc, char** argv,
                                                 const QList<FurtherStamp>& saved) {
    if (!namesSvg(argc, argv) && !savesSvg(saved))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Never a window: whatever platform the user's desktop names, this one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_otherMessages = qInstallMessageHandler(quietAboutRuntimeFolder);
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(g_otherMessages);
    return application;
}

} // namespace orvelle
