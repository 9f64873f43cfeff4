#include "platform/FontLocator.h"

#include "platform/Failure.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace orvelle {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

QString fontconfigFileFor(const QString& fontName) {
    Pattern pattern(FcPatternCreate());
    const QByteArray family = fontName.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        throw Failure(QStringLiteral("No font file was found for the font \"%1\".").arg(fontName));
    return QString::fromUtf8(reinterpret_cast<const char*>(file));
}

} // namespace

QString FontFileFor(const QString& fontName) {
    const QString systemRoot = qEnvironmentVariable("SYSTEMROOT");
    if (!systemRoot.isEmpty())
        return systemRoot + QStringLiteral("\\FONTS\\") + fontName + QStringLiteral(".ttf");
    return fontconfigFileFor(fontName);
}

} // namespace orvelle
