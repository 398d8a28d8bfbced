#include "engine/text/TextLayouter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/text/FontSet.h"

namespace engine {

namespace {

/// One character of a paragraph: its code point and where its bytes are in which span.
struct Atom {
    char32_t cp;
    std::uint32_t span;
    std::uint32_t begin;
    std::uint32_t end;
};

/// The text between two hard breaks. `breakSpan` gives an empty paragraph its style.
struct Paragraph {
    std::vector<Atom> atoms;
    std::uint32_t breakSpan = 0;
};

// Decodes one code point; a malformed byte stands for itself as U+FFFD so layout never stalls.
char32_t decode(std::string_view s, std::size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    if (extra == 0 || i + extra > s.size()) return 0xFFFD;
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (next & 0x3F);
    }
    i += extra;
    return cp;
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Characters of scripts written without spaces, each of which may start or end a line:
// ideographs, kana, Hangul, CJK symbols, and full-width forms.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that must not start a line: closing punctuation, and the small kana and
// iteration marks that Japanese keeps with the character before.
bool isNoStart(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"，。！？、；：”’）》」』】〕〗〙〛〉．…‥·ー々〃ぁぃぅぇぉっゃゅょァィゥェォッャュョ"
        U"］｝〜～,.!?;:)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Opening punctuation that must not end a line.
bool isNoEnd(char32_t c) {
    static constexpr std::u32string_view kOpening = U"“‘（《「『【〔〖〘〚〈［｛([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool canBreakBetween(char32_t before, char32_t after) {
    if (isSpace(after) || isNoStart(after) || isNoEnd(before)) return false;
    return isSpace(before) || isWide(before) || isWide(after);
}

std::vector<Paragraph> splitParagraphs(const std::vector<TextSpan>& spans) {
    std::vector<Paragraph> out(1);
    for (std::uint32_t s = 0; s < spans.size(); ++s) {
        std::string_view text = spans[s].text;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t begin = i;
            char32_t cp = decode(text, i);
            if (cp == U'\r' && i < text.size() && text[i] == '\n') continue;  // CR LF: one break
            if (cp == U'\n' || cp == U'\r') {
                out.back().breakSpan = s;
                out.emplace_back();
                continue;
            }
            out.back().atoms.push_back(
                {cp, s, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(i)});
        }
    }
    // A break at the very end ends the last line rather than opening an empty one.
    if (out.back().atoms.empty()) out.pop_back();
    return out;
}

/// Breaks one paragraph into lines and builds them.
class ParagraphBreaker {
public:
    ParagraphBreaker(const FontSet& fonts, const std::vector<TextSpan>& spans,
                     const Paragraph& paragraph, float wrapWidth)
        : fonts_(fonts), spans_(spans), atoms_(paragraph.atoms), wrap_(wrapWidth) {}

    /// The end of the line starting at `from`: the last break that fits, else a split word.
    std::size_t lineEnd(std::size_t from) const {
        const std::size_t n = atoms_.size();
        // Most text fits on its line; one measurement settles that.
        if (wrap_ <= 0 || width(from, trimmedEnd(from, n)) <= wrap_) return n;
        std::size_t best = 0;
        for (std::size_t b = from + 1; b < n; ++b) {
            if (!canBreakBetween(atoms_[b - 1].cp, atoms_[b].cp)) continue;
            if (width(from, trimmedEnd(from, b)) > wrap_) break;
            best = b;
        }
        return best != 0 ? best : splitWord(from);
    }

    std::size_t trimmedEnd(std::size_t from, std::size_t to) const {
        while (to > from && isSpace(atoms_[to - 1].cp)) --to;
        return to;
    }

    /// The line of atoms [from, to), runs placed from x = 0.
    TextLine line(std::size_t from, std::size_t to) const {
        TextLine line;
        for (std::size_t a = from; a < to;) {
            std::size_t b = a;
            while (b < to && atoms_[b].span == atoms_[a].span) ++b;
            TextRun run{std::string(bytes(a, b)), spans_[atoms_[a].span].style, line.width, 0};
            run.width = fonts_.width(run.text, run.style);
            line.width += run.width;
            line.runs.push_back(std::move(run));
            a = b;
        }
        return line;
    }

private:
    // As many characters as fit (at least one). Punctuation would rather stick out than break
    // its rule: an opening mark takes the character after it along, and closing marks that
    // follow stay on this line.
    std::size_t splitWord(std::size_t from) const {
        const std::size_t n = atoms_.size();
        std::size_t end = from + 1;
        while (end < n && width(from, end + 1) <= wrap_) ++end;
        while (end < n && (isNoEnd(atoms_[end - 1].cp) || isNoStart(atoms_[end].cp))) ++end;
        return end;
    }

    std::string_view bytes(std::size_t a, std::size_t b) const {
        std::string_view text = spans_[atoms_[a].span].text;
        return text.substr(atoms_[a].begin, atoms_[b - 1].end - atoms_[a].begin);
    }

    // Measured per style run, the same way line() places the runs.
    float width(std::size_t from, std::size_t to) const {
        float w = 0;
        for (std::size_t a = from; a < to;) {
            std::size_t b = a;
            while (b < to && atoms_[b].span == atoms_[a].span) ++b;
            w += fonts_.width(bytes(a, b), spans_[atoms_[a].span].style);
            a = b;
        }
        return w;
    }

    const FontSet& fonts_;
    const std::vector<TextSpan>& spans_;
    const std::vector<Atom>& atoms_;
    float wrap_;
};

void measureHeight(TextLine& line, const FontSet& fonts, const TextStyle& emptyStyle) {
    if (line.runs.empty()) {
        line.height = fonts.lineHeight(emptyStyle);
        line.ascent = fonts.ascent(emptyStyle);
    }
    for (const TextRun& run : line.runs) {
        line.height = std::max(line.height, fonts.lineHeight(run.style));
        line.ascent = std::max(line.ascent, fonts.ascent(run.style));
    }
}

void breakParagraph(const FontSet& fonts, const std::vector<TextSpan>& spans,
                    const Paragraph& paragraph, float wrapWidth, std::vector<TextLine>& out) {
    ParagraphBreaker breaker(fonts, spans, paragraph, wrapWidth);
    const std::size_t n = paragraph.atoms.size();
    std::size_t from = 0;
    do {
        std::size_t to = breaker.lineEnd(from);
        // Spaces where the line wraps hang off its end and are not drawn.
        std::size_t drawnTo = to < n ? breaker.trimmedEnd(from, to) : to;
        out.push_back(breaker.line(from, drawnTo));
        measureHeight(out.back(), fonts, spans[paragraph.breakSpan].style);
        from = to;
    } while (from < n);
}

}  // namespace

TextLayout TextLayouter::layout(const std::vector<TextSpan>& spans,
                                const LayoutOptions& options) const {
    TextLayout layout;
    for (const Paragraph& paragraph : splitParagraphs(spans)) {
        breakParagraph(fonts_, spans, paragraph, options.wrapWidth, layout.lines);
    }
    for (TextLine& line : layout.lines) {
        line.y = layout.height;
        layout.height += line.height;
        layout.width = std::max(layout.width, line.width);
    }
    for (TextLine& line : layout.lines) {
        float offset = alignOffset(options.align, layout.width, line.width);
        for (TextRun& run : line.runs) run.x += offset;
    }
    return layout;
}

float TextLayouter::alignOffset(TextAlign align, float boxWidth, float contentWidth) {
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Center:
            return (boxWidth - contentWidth) / 2;
        case TextAlign::Right:
            return boxWidth - contentWidth;
    }
    return 0;
}

}  // namespace engine
