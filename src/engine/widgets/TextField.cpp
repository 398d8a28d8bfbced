/*
 * Keeps text in three forms that must agree: styled spans for layout, their joined plain text, and
 * the markup when the text is HTML. Setters and edits update these and call markChanged(), which
 * raises the version and leaves the layout to be redone when layout() is next called. Typed input
 * goes through a filter, is appended to the last span and ends in afterEdit(), which announces the
 * change once all forms are up to date.
 */
#include "engine/widgets/TextField.h"

#include <algorithm>

#include "engine/assets/ClipDefinition.h"
#include "engine/core/Event.h"
#include "engine/platform/Platform.h"
#include "engine/text/FontSet.h"
#include "engine/text/HtmlText.h"

namespace engine {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so counting the other bytes
// counts code points.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t countCodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !isContinuationByte(c); }));
}

// The byte length of the first `count` code points.
std::size_t prefixBytes(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    for (; i < utf8.size(); ++i) {
        // Stops at the lead byte of the first code point past the count, so no character is split:
        // for "aéb" and a count of 2 the result is 3 bytes.
        if (!isContinuationByte(utf8[i]) && count-- == 0) break;
    }
    return i;
}

void popCodePoint(std::string& utf8) {
    while (!utf8.empty() && isContinuationByte(utf8.back())) utf8.pop_back();
    if (!utf8.empty()) utf8.pop_back();
}

// A CR directly before a line feed is dropped and any other CR becomes a line feed, so "a\r\nb\rc"
// turns into "a\nb\nc".
std::string normalizedBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

TextAlign alignNamed(const std::string& name) {
    if (name == "center") return TextAlign::Center;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Left;
}

}  // namespace

TextField::TextField() : TextField(Platform::get().fonts()) {}

TextField::TextField(FontSet& fonts) : fonts_(&fonts) { setMouseEnabled(false); }

std::shared_ptr<TextField> TextField::fromDefinition(const ChildDefinition& child) {
    auto field = std::make_shared<TextField>();
    const TextDefinition& text = child.text;
    field->setDefaultStyle({text.size, text.color, text.bold});
    field->setSize(child.rect.w, child.rect.h);
    // A text child given no area of its own is as large as its text.
    if (child.rect.empty()) field->setAutoSize(true);
    field->setAlign(alignNamed(text.align));
    field->setWordWrap(text.wordWrap);
    field->setMultiline(text.multiline);
    if (text.html) {
        field->setHtmlText(text.text);
    } else {
        field->setText(text.text);
    }
    return field;
}

void TextField::markChanged() {
    ++version_;
    dirty_ = true;
}

void TextField::setText(std::string_view text) {
    std::string plain = normalizedBreaks(text);
    // Equal text is no reason to return while markup is set, since its styles still have to go.
    if (!html_ && plain == plain_) return;
    html_.reset();
    plain_ = std::move(plain);
    spans_.clear();
    if (!plain_.empty()) spans_.push_back({plain_, style_});
    markChanged();
}

void TextField::setHtmlText(std::string_view html) {
    if (html_ && *html_ == html) return;
    html_ = std::string(html);
    spans_ = HtmlText::parse(html, style_);
    plain_.clear();
    for (const TextSpan& span : spans_) plain_ += span.text;
    markChanged();
}

std::string TextField::htmlText() const { return html_ ? *html_ : HtmlText::escape(plain_); }

void TextField::setDefaultStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    // HTML is parsed again because its tags build on the default style; plain text has no styles
    // of its own and is recoloured in place. plain_ stays valid either way.
    if (html_) {
        spans_ = HtmlText::parse(*html_, style_);
    } else {
        for (TextSpan& span : spans_) span.style = style_;
    }
    markChanged();
}

void TextField::setSize(float width, float height) {
    // Only the wrap width reaches the layout; alignment in the box is applied when drawing.
    if (width != width_ && wordWrap_) markChanged();
    width_ = width;
    height_ = height;
}

// A wrapping field keeps its set width even with autoSize, as that width is what the lines are
// broken to.
float TextField::boxWidth() const { return autoSize_ && !wordWrap_ ? textWidth() : width_; }

float TextField::boxHeight() const { return autoSize_ ? textHeight() : height_; }

void TextField::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    markChanged();
}

void TextField::setAlign(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    markChanged();
}

void TextField::setAutoSize(bool on) { autoSize_ = on; }

const TextLayout& TextField::layout() const {
    if (dirty_) {
        // Uses width_ and not boxWidth(), which may itself ask for the layout.
        LayoutOptions options{wordWrap_ ? width_ : 0, align_};
        layout_ = TextLayouter(*fonts_).layout(spans_, options);
        dirty_ = false;
    }
    return layout_;
}

void TextField::setEditable(bool on) {
    editable_ = on;
    setMouseEnabled(on);
}

// What of the typed text the field takes: no control characters (line feeds only when
// multiline), and no more than maxChars allows.
std::string TextField::acceptedInput(std::string_view utf8) const {
    std::string out;
    for (char c : normalizedBreaks(utf8)) {
        // The cast matters where char is signed: bytes of multi-byte characters would be negative
        // and count as control characters.
        bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        if (!control || (c == '\n' && multiline_)) out += c;
    }
    if (maxChars_ == 0) return out;
    std::size_t used = countCodePoints(plain_);
    // Text set by code may already exceed the limit; the check keeps the unsigned subtraction from
    // wrapping, so 7 characters under a limit of 5 leave room for 0.
    std::size_t room = maxChars_ > used ? maxChars_ - used : 0;
    out.resize(prefixBytes(out, room));
    return out;
}

bool TextField::insertText(std::string_view utf8) {
    if (!editable_) return false;
    std::string typed = acceptedInput(utf8);
    if (typed.empty()) return false;
    // An empty field has no span to take a style from, so typing starts one in the default style.
    if (spans_.empty()) spans_.push_back({"", style_});
    spans_.back().text += typed;
    plain_ += typed;
    afterEdit();
    return true;
}

bool TextField::backspace() {
    if (!editable_ || spans_.empty()) return false;
    popCodePoint(spans_.back().text);
    // Dropping the emptied span lets the next typed text take the style of the span before it.
    if (spans_.back().text.empty()) spans_.pop_back();
    popCodePoint(plain_);
    afterEdit();
    return true;
}

// Edits keep the styles of HTML text, so its markup is written anew from the spans.
void TextField::afterEdit() {
    if (html_) html_ = HtmlText::fromSpans(spans_, style_);
    markChanged();
    dispatch(Event::CHANGE);
}

Rect TextField::ownBounds() const { return {0, 0, boxWidth(), boxHeight()}; }

void TextField::paint(Painter& painter, const Transform& transform) const {
    const TextLayout& text = layout();
    if (text.lines.empty()) return;
    // Lines are aligned among themselves by the layout; the block is aligned in the box here.
    float left = TextLayouter::alignOffset(align_, boxWidth(), text.width);
    // The offset goes through the transform so that it follows scale and rotation: under a scale
    // of 2, a left of 60 moves the origin by 120. Only the translation is replaced.
    Point origin = transform.apply(Point{left, 0});
    Transform placed = transform;
    placed.tx = origin.x;
    placed.ty = origin.y;
    painter.drawText(text, placed, this, version_);
}

void TextField::typeCharacter(std::string_view utf8) {
    // Backspace arrives as a character and is caught here, because acceptedInput() would drop it
    // as a control character.
    if (utf8 == "\b") {
        backspace();
    } else {
        insertText(utf8);
    }
}

}  // namespace engine
