/*
 * Finds font files and family names through fontconfig, with each fontconfig object owned by a
 * unique_ptr whose deleter frees it. familyPattern builds every request with substitutions applied
 * before matching. FontForText picks, among the faces fontconfig sorts by likeness, the one
 * lacking fewest of the text's glyphs; closestFontNames ranks installed families by name likeness.
 * With SYSTEMROOT set, FontFileFor and FontForText bypass fontconfig.
 */
#include "platform/FontLocator.h"

#include "platform/Failure.h"

#include <fontconfig/fontconfig.h>

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvelle {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// A request for the family, with the configuration's and the default substitutions made,
// ready to be matched.
Pattern familyPattern(const QString& fontName) {
    Pattern pattern(FcPatternCreate());
    const QByteArray family = fontName.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.constData()));
    // Both substitution steps run here so every later match or sort works on a request already
    // completed with the configured aliases and default properties.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

QString stringOf(FcPattern* font, const char* object) {
    FcChar8* value = nullptr;
    // An absent property or a null value gives an empty string, which callers treat as no answer.
    if (FcPatternGetString(font, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

QString fontconfigFileFor(const QString& fontName) {
    Pattern pattern = familyPattern(fontName);
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    const QString file = match ? stringOf(match.get(), FC_FILE) : QString();
    // Even the closest match must carry a file path; otherwise the failure names the font that was
    // asked for.
    if (file.isEmpty())
        throw Failure(QStringLiteral("No font file was found for the font \"%1\".").arg(fontName));
    return file;
}

// The characters that need a glyph: white space and controls draw nothing.
CharSet charactersOf(const QString& text) {
    CharSet set(FcCharSetCreate());
    for (const char32_t c : text.toUcs4())
        if (!QChar::isSpace(c) && QChar::category(c) != QChar::Other_Control)
            FcCharSetAddChar(set.get(), c);
    return set;
}

// How many of the characters the font lacks.
FcChar32 missingIn(FcPattern* font, const FcCharSet* wanted) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has)
        return FcCharSetCount(wanted);
    return FcCharSetSubtractCount(wanted, has);
}

QStringList installedFamilies() {
    Pattern pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
    FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    QSet<QString> families;
    // A font may name several families, read by index n until none is left; the set drops
    // duplicates before the case-insensitive sort.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n)
            families.insert(QString::fromUtf8(reinterpret_cast<const char*>(family)));
    }
    QStringList sorted(families.begin(), families.end());
    sorted.sort(Qt::CaseInsensitive);
    return sorted;
}

// Case-insensitive edit distance kept in one row, where diagonal holds the previous row's value
// one column to the left. Example: "Arial" against "arail" is 2, one substitution for each swapped
// letter.
int editDistance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const bool same = a.at(i - 1).toLower() == b.at(j - 1).toLower();
            row[size_t(j)] =
                std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

} // namespace

QString FontFileFor(const QString& fontName) {
    const QString systemRoot = qEnvironmentVariable("SYSTEMROOT");
    // The path is built from the name alone, without checking that such a file exists.
    if (!systemRoot.isEmpty())
        return systemRoot + QStringLiteral("\\FONTS\\") + fontName + QStringLiteral(".ttf");
    return fontconfigFileFor(fontName);
}

FontMatch FontForText(const QString& fontName, const QString& text) {
    if (!qEnvironmentVariableIsEmpty("SYSTEMROOT"))
        return {FontFileFor(fontName), fontName, true};
    const CharSet wanted = charactersOf(text);
    Pattern pattern = familyPattern(fontName);
    FcResult result = FcResultNoMatch;
    // Sorted by likeness to the face; the first that lacks the fewest characters draws.
    FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    // With nothing sorted, fall back to the single best match, which throws when it has no file;
    // the text's coverage is then reported as false.
    if (!sorted || sorted->nfont == 0)
        return {fontconfigFileFor(fontName), fontName, false};
    FcPattern* best = sorted->fonts[0];
    FcChar32 fewest = missingIn(best, wanted.get());
    // Stops once a face lacks nothing; a later face replaces the best only when it lacks strictly
    // fewer characters and names a file, so ties keep the likelier face.
    for (int i = 1; i < sorted->nfont && fewest > 0; ++i) {
        const FcChar32 missing = missingIn(sorted->fonts[i], wanted.get());
        if (missing < fewest && !stringOf(sorted->fonts[i], FC_FILE).isEmpty()) {
            best = sorted->fonts[i];
            fewest = missing;
        }
    }
    // The family returned is that of the face chosen, which may differ from the one asked for; the
    // flag is true only when every wanted character is covered.
    return {stringOf(best, FC_FILE), stringOf(best, FC_FAMILY), fewest == 0};
}

bool isFontInstalled(const QString& family) {
    return installedFamilies().contains(family.trimmed(), Qt::CaseInsensitive);
}

bool isFontAvailable(const QString& family) {
    if (isFontInstalled(family))
        return true;
    Pattern pattern = familyPattern(family.trimmed());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    const QString drawn = match ? stringOf(match.get(), FC_FAMILY) : QString();
    // The configuration binds a face's metric stand-ins strongly, its generic fallbacks weakly.
    FcValue value;
    FcValueBinding binding = FcValueBindingWeak;
    // A family that is not installed still counts when the face fontconfig would draw is bound
    // strongly to it in the configuration, rather than being a weak generic fallback.
    for (int n = 0;
         FcPatternGetWithBinding(pattern.get(), FC_FAMILY, n, &value, &binding) == FcResultMatch;
         ++n)
        if (binding != FcValueBindingWeak && value.type == FcTypeString &&
            drawn.compare(QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)),
                          Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList closestFontNames(const QString& family, int count) {
    QStringList families = installedFamilies();
    const QString wanted = family.trimmed();
    // A family that starts with or holds the name is closer than any spelling.
    const auto distance = [&wanted](const QString& name) {
        // Example for "Deja": a family starting with it scores 0, one holding it further in scores
        // 1, any other 2 plus its edit distance; stable_sort keeps the alphabetical order among
        // equal scores.
        if (name.startsWith(wanted, Qt::CaseInsensitive) ||
            wanted.startsWith(name, Qt::CaseInsensitive))
            return 0;
        if (name.contains(wanted, Qt::CaseInsensitive))
            return 1;
        return 2 + editDistance(wanted, name);
    };
    std::stable_sort(families.begin(), families.end(),
                     [&](const QString& a, const QString& b) { return distance(a) < distance(b); });
    // A count beyond the list's length returns every family.
    return families.mid(0, count);
}

} // namespace orvelle
