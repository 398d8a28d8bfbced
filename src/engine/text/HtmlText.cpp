/*
 * Turns a small HTML subset into styled text spans and writes spans back as markup. The parser
 * makes one pass over the input, trying a tag at '<' and an entity at '&', and keeps the character
 * as text when neither reads. Tags that affect style go on a list of open elements, and the
 * current style is recomputed from the base after each change to it. Text joins the last span
 * while the style stays the same. The writer escapes text so that the parser reads it back
 * unchanged.
 */
#include "engine/text/HtmlText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Appends one code point as one to four UTF-8 bytes. The caller keeps it at or below 0x10FFFF, as
// numericValue does. The no-break space 0xA0, for example, takes the two-byte branch: 0xC0 | 2 and
// 0x80 | 0x20 give C2 A0.
void appendUtf8(std::string& out, char32_t c) {
    // Surrogates have no valid UTF-8 form, and a reference such as &#xD800; gets this far because
    // numericValue lets it through.
    if (c >= 0xD800 && c <= 0xDFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte characters stay
// intact and a lowered string keeps its length. openElement relies on that length.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#RRGGBB" or "#RGB"; anything else is not a colour and leaves the current one.
std::optional<Color> parseColor(std::string_view v, std::uint8_t alpha) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 4)) return std::nullopt;
    v.remove_prefix(1);
    // Two digits a channel for the long form, one for the short.
    const std::size_t digits = v.size() / 3;
    std::uint8_t channel[3];
    for (std::size_t i = 0; i < 3; ++i) {
        int value = 0;
        for (std::size_t d = 0; d < digits; ++d) {
            int h = hexDigit(v[i * digits + d]);
            if (h < 0) return std::nullopt;
            value = value * 16 + h;
        }
        // Multiplying by 17 repeats a single digit: in "#F80" the 8 becomes 136, which is 0x88,
        // and F becomes 255.
        channel[i] = static_cast<std::uint8_t>(digits == 1 ? value * 17 : value);
    }
    return Color{channel[0], channel[1], channel[2], alpha};
}

// "N" sets the size, "+N" and "-N" change the enclosing one.
std::optional<float> parseSize(std::string_view v, float current) {
    bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
    bool negative = !v.empty() && v[0] == '-';
    // from_chars accepts no leading '+', so the sign is taken off by hand and applied below.
    if (relative) v.remove_prefix(1);
    float n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole value must be a number, so "14px" is refused; from_chars also reads "inf" and
    // "nan", which the last test rejects.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(n)) return std::nullopt;
    float size = relative ? current + (negative ? -n : n) : n;
    // With a current size of 14, "+4" gives 18, while "-20" would give -6 and is raised to 1.
    return std::max(size, 1.0f);
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Reads `name`, `name=value`, `name="value"` and `name='value'` pairs from a tag's body.
Attributes parseAttributes(std::string_view body) {
    Attributes out;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && isAsciiSpace(body[i])) ++i;
    };
    while (skipSpace(), i < body.size()) {
        std::size_t start = i;
        while (i < body.size() && !isAsciiSpace(body[i]) && body[i] != '=') ++i;
        std::string name = lowered(body.substr(start, i - start));
        skipSpace();
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            // An unclosed quote makes the value run to the end of the body. A name without '='
            // gets an empty value.
            char quote = i < body.size() && (body[i] == '"' || body[i] == '\'') ? body[i] : 0;
            if (quote) ++i;
            start = i;
            while (i < body.size() && (quote ? body[i] != quote : !isAsciiSpace(body[i]))) ++i;
            value = body.substr(start, i - start);
            if (quote && i < body.size()) ++i;
        }
        // A stray '=' has no name; its value was read above, so the loop still moves on.
        if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

/// One open element that changes the style; the current style folds them over the base.
struct OpenElement {
    std::string tag;
    std::optional<Color> color;
    // Kept as written, because a relative size has a value only once restyle knows the enclosing
    // size.
    std::optional<std::string> size;
    bool bold = false;
};

// Serves a single run, which moves the spans out. It holds only a view of the markup, so that text
// must stay alive until run returns; the spans own their strings.
class HtmlParser {
public:
    HtmlParser(std::string_view html, const TextStyle& base) : html_(html), base_(base) {}

    std::vector<TextSpan> run() {
        while (pos_ < html_.size()) step();
        return std::move(out_);
    }

private:
    // Consumes at least one byte, which is what ends the loop in run. readTag and readEntity leave
    // pos_ alone when they return false, so the character falls through to be added as text.
    void step() {
        char c = html_[pos_];
        if (c == '<' && readTag()) return;
        if (c == '&' && readEntity()) return;
        if (c == '\r') {
            // CR LF and a lone CR are both one break.
            if (pos_ + 1 < html_.size() && html_[pos_ + 1] == '\n') ++pos_;
            c = '\n';
        }
        // Goes byte by byte. The bytes of a multi-byte character still end up in one span, since
        // the style changes only at tags.
        append(std::string_view(&c, 1));
        ++pos_;
    }

    void append(std::string_view text) {
        if (out_.empty() || out_.back().style != style_) out_.push_back({"", style_});
        out_.back().text += text;
    }

    // True before any output as well, so a leading <p> adds no empty line. Together with the break
    // that </p> appends, "a<p>b</p><p>c" becomes a, b and c on three lines with no blank ones.
    bool endsWithBreak() const {
        return out_.empty() || out_.back().text.empty() || out_.back().text.back() == '\n';
    }

    // At '<'. Returns false when what follows is no tag, so the '<' is kept as text.
    bool readTag() {
        std::string_view rest = html_.substr(pos_ + 1);
        // The search starts after the four characters of "<!--". A comment that is never closed
        // stays as text.
        if (rest.starts_with("!--")) return skipPast("-->", 4);
        if (rest.empty() || !(isAsciiAlpha(rest[0]) || rest[0] == '/' || rest[0] == '!')) {
            return false;
        }
        std::size_t close = tagEnd(rest);
        if (close == std::string_view::npos) return false;
        std::string_view body = rest.substr(0, close);
        // Counts the '<' and the '>' around the body: for "<b>", close is 1 and pos_ moves by 3.
        // The body is never empty, because its first character was checked above.
        pos_ += close + 2;
        if (body[0] == '!') return true;  // <!DOCTYPE ...> and the like
        if (body[0] == '/') {
            closeElement(tagName(body.substr(1)));
        } else {
            openElement(body);
        }
        return true;
    }

    bool skipPast(std::string_view terminator, std::size_t from) {
        std::size_t end = html_.find(terminator, pos_ + from);
        if (end == std::string_view::npos) return false;
        pos_ = end + terminator.size();
        return true;
    }

    // The '>' closing a tag, outside quoted attribute values; if a quote is never closed, the
    // first '>' at all, as a forgiving reading of a typo.
    static std::size_t tagEnd(std::string_view rest) {
        char quote = 0;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (quote) {
                if (rest[i] == quote) quote = 0;
            } else if (rest[i] == '"' || rest[i] == '\'') {
                quote = rest[i];
            } else if (rest[i] == '>') {
                return i;
            }
        }
        return rest.find('>');
    }

    static std::string tagName(std::string_view body) {
        std::size_t n = 0;
        while (n < body.size() && !isAsciiSpace(body[n]) && body[n] != '/') ++n;
        // Stopping at '/' lets "<br/>" read as "br".
        return lowered(body.substr(0, n));
    }

    void openElement(std::string_view body) {
        std::string name = tagName(body);
        if (name == "br") return append("\n");
        if (name == "p") {
            // A paragraph is not put on the open list; it only makes sure that its text starts on
            // a new line.
            if (!endsWithBreak()) append("\n");
            return;
        }
        if (name == "b" || name == "strong") {
            open_.push_back({name, std::nullopt, std::nullopt, true});
        } else if (name == "font") {
            openFont(parseAttributes(body.substr(name.size())));
        }
        restyle();
    }

    void openFont(const Attributes& attributes) {
        OpenElement font;
        font.tag = "font";
        for (const auto& [key, value] : attributes) {
            if (key == "color") font.color = parseColor(value, base_.color.a);
            if (key == "size") font.size = value;
        }
        // Added even when no attribute was usable, so that the matching </font> closes this
        // element and not an outer one.
        open_.push_back(std::move(font));
    }

    // Closes the innermost open element of that name, even if others opened after it are still
    // open; a close without an open is ignored.
    void closeElement(const std::string& name) {
        if (name == "p") {
            append("\n");
            return;
        }
        const std::string tag = name == "strong" ? "b" : name;
        auto it = std::find_if(open_.rbegin(), open_.rend(), [&](const OpenElement& e) {
            return e.tag == tag || (tag == "b" && e.tag == "strong");
        });
        if (it == open_.rend()) return;
        // base() of a reverse iterator points one past its element, so stepping on first gives the
        // forward iterator to the element itself.
        open_.erase(std::next(it).base());
        restyle();
    }

    // Folds from the outermost element inwards, so inner values win and relative sizes build on
    // the enclosing one: base 14 with "+4" and then "-2" inside gives 18, then 16. A size that
    // does not parse keeps the enclosing size.
    void restyle() {
        style_ = base_;
        for (const OpenElement& e : open_) {
            if (e.color) style_.color = *e.color;
            if (e.size) style_.size = parseSize(*e.size, style_.size).value_or(style_.size);
            if (e.bold) style_.bold = true;
        }
    }

    // At '&'. Returns false for anything that is not a known, terminated entity.
    bool readEntity() {
        std::size_t semi = html_.find(';', pos_ + 1);
        // Long enough for any named entity and for numbers written with leading zeros.
        constexpr std::size_t kLongest = 32;
        if (semi == std::string_view::npos || semi - pos_ > kLongest) return false;
        std::optional<char32_t> c = entityValue(html_.substr(pos_ + 1, semi - pos_ - 1));
        if (!c) return false;
        std::string utf8;
        appendUtf8(utf8, *c);
        // Goes straight to the output, so a decoded '<' is never taken for a tag and a decoded
        // carriage return is not turned into a line feed.
        append(utf8);
        pos_ = semi + 1;
        return true;
    }

    static std::optional<char32_t> entityValue(std::string_view name) {
        static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
            {"amp", U'&'},  {"lt", U'<'},    {"gt", U'>'},
            {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'}};
        for (const auto& [n, c] : kNamed) {
            if (name == n) return c;
        }
        // At least one character must follow the '#', as numericValue looks at the first without
        // checking.
        if (name.size() < 2 || name[0] != '#') return std::nullopt;
        return numericValue(name.substr(1));
    }

    static std::optional<char32_t> numericValue(std::string_view digits) {
        int base = 10;
        if (digits[0] == 'x' || digits[0] == 'X') {
            base = 16;
            digits.remove_prefix(1);
        }
        std::uint32_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        // For "&#x;" nothing is left after the 'x' and end already equals the end of the input, so
        // only the empty test refuses it. A number too large for 32 bits passes, since from_chars
        // still consumes its digits, and becomes the replacement below.
        if (digits.empty() || end != digits.data() + digits.size()) return std::nullopt;
        // A well-formed reference to no character still stands for one: the replacement.
        if (ec != std::errc() || value == 0 || value > 0x10FFFF) return kReplacement;
        return static_cast<char32_t>(value);
    }

    std::string_view html_;
    TextStyle base_;
    // Initialised from base_, so it must stay declared after it.
    TextStyle style_ = base_;
    std::size_t pos_ = 0;
    std::vector<OpenElement> open_;
    std::vector<TextSpan> out_;
};

std::string colorHex(Color c) {
    // Room for '#', six digits and the terminator. Alpha is not written; parsing takes it from the
    // base colour.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// The shortest text that reads back as the same size.
std::string sizeText(float size) {
    char buf[32];
    // Like from_chars in parseSize, this ignores the locale, so the decimal point is the same both
    // ways. It writes no terminator, hence the string is built up to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, size);
    return ec == std::errc() ? std::string(buf, end) : std::string("1");
}

}  // namespace

std::vector<TextSpan> HtmlText::parse(std::string_view html, const TextStyle& base) {
    return HtmlParser(html, base).run();
}

std::string HtmlText::plainText(std::string_view html) {
    std::string out;
    // The base style affects only the look of the spans, not their text, so a default one will do.
    for (const TextSpan& span : parse(html, TextStyle{})) out += span.text;
    return out;
}

// Quotes pass through unchanged, so the result fits between tags but not inside a quoted attribute
// value.
std::string HtmlText::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                // A raw carriage return would read back as a line break.
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Each span closes its own tags, so every one is written as a difference from the base alone and
// never depends on its neighbours.
std::string HtmlText::fromSpans(const std::vector<TextSpan>& spans, const TextStyle& base) {
    std::string out;
    for (const TextSpan& span : spans) {
        std::string attributes;
        if (span.style.color != base.color) {
            attributes += " color=\"" + colorHex(span.style.color) + "\"";
        }
        if (span.style.size != base.size) {
            attributes += " size=\"" + sizeText(span.style.size) + "\"";
        }
        bool bold = span.style.bold && !base.bold;
        if (!attributes.empty()) out += "<font" + attributes + ">";
        if (bold) out += "<b>";
        out += escape(span.text);
        if (bold) out += "</b>";
        if (!attributes.empty()) out += "</font>";
    }
    return out;
}

}  // namespace engine
