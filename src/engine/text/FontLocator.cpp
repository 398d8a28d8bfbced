#include "engine/text/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>

namespace engine {

namespace {

// fontconfig's state is process-wide, so the number of live locators is too.
constinit int liveLocators = 0;

// Characters every Chinese face must have: a common ideograph, one that exists only in the
// Simplified script, full-width punctuation, and Latin letters for names and numbers.
constexpr std::u32string_view kChineseSample = U"中这，。Azs09";

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

bool covers(FcPattern* font, std::u32string_view required) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    for (char32_t c : required) {
        if (!FcCharSetHasChar(charset, static_cast<FcChar32>(c))) return false;
    }
    return true;
}

// Reads file and face index from a matched font. The upper bits of a fontconfig index name an
// instance of a variable font; the face itself is in the lower 16 bits.
std::optional<FontFace> faceOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFace{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

PatternPtr queryFor(std::string_view lang) {
    PatternPtr query(FcPatternCreate());
    FcPatternAddString(query.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(std::string(lang).c_str()));
    FcPatternAddLangSet(query.get(), FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcConfigSubstitute(nullptr, query.get(), FcMatchPattern);
    FcDefaultSubstitute(query.get());
    return query;
}

// The best match usually covers the language; when it does not, walk the sorted list of
// fallbacks for the first font that does.
std::optional<FontFace> bestCovering(FcPattern* query, std::u32string_view required) {
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, query, &result));
    if (match && covers(match.get(), required)) return faceOf(match.get());
    FcFontSetPtr sorted(FcFontSort(nullptr, query, FcFalse, nullptr, &result));
    if (!sorted) return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        if (covers(sorted->fonts[i], required)) return faceOf(sorted->fonts[i]);
    }
    return std::nullopt;
}

}  // namespace

FontLocator::FontLocator() {
    initialised_ = FcInit() == FcTrue;
    if (initialised_) ++liveLocators;
}

FontLocator::~FontLocator() {
    if (initialised_ && --liveLocators == 0) FcFini();
}

Result<FontFace> FontLocator::chineseFace() const { return faceFor("zh-cn", kChineseSample); }

Result<FontFace> FontLocator::faceFor(std::string_view lang, std::u32string_view required) const {
    const std::string what = "no installed font covers language \"" + std::string(lang) + "\"";
    if (!initialised_) return Error{what + ": fontconfig could not be initialised"};
    PatternPtr query = queryFor(lang);
    std::optional<FontFace> face = bestCovering(query.get(), required);
    if (!face) {
        return Error{what +
                     " with all the characters the game needs; install a font for it "
                     "(for Chinese: fonts-wqy-microhei or fonts-noto-cjk)"};
    }
    return *std::move(face);
}

}  // namespace engine
