#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DisplayObject.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextLayouter.h"

namespace engine {

class FontSet;
struct ChildDefinition;

/// A box of text in the display tree: plain or in the HTML subset, wrapped and aligned in the
/// box, laid out with the run's fonts when it is next measured or drawn after a change.
///
/// Text fields take no pointer input unless they are editable. An editable field changes its
/// text through insertText() and backspace() and sends "change" after each edit.
class TextField : public DisplayObject {
public:
    /// Measures with the installed platform's fonts.
    TextField();
    /// Measures with these fonts, which must outlive the field.
    explicit TextField(FontSet& fonts);

    /// A field as a clip's text child describes it, measured with the platform's fonts. The
    /// position is the clip's to set; the child's rectangle gives the box size.
    static std::shared_ptr<TextField> fromDefinition(const ChildDefinition& child);

    /// Plain text; line feeds break lines. CR LF and lone CR are stored as line feeds.
    void setText(std::string_view text);
    /// The text without markup, whichever way it was set.
    const std::string& text() const { return plain_; }
    /// Text in the HTML subset (see HtmlText), styled on top of the default style.
    void setHtmlText(std::string_view html);
    /// The markup as set, or markup standing for the plain text and any edits.
    std::string htmlText() const;

    /// The style of plain text and of HTML text outside its tags. Changing it restyles the text.
    const TextStyle& defaultStyle() const { return style_; }
    void setDefaultStyle(const TextStyle& style);

    /// The field's box in local units, from its top left at the origin.
    void setSize(float width, float height);
    /// The box as drawn: with autoSize it follows the text.
    float boxWidth() const;
    float boxHeight() const;

    /// Breaks lines to the box width.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    /// Whether edits may add line feeds. Line breaks already in the text show either way, as
    /// content authors write them on purpose.
    bool multiline() const { return multiline_; }
    void setMultiline(bool on) { multiline_ = on; }
    /// Where lines sit horizontally in the box.
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align);
    /// When on, the box takes the text's height, and also its width unless the text wraps.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    /// Size of the laid-out text (widest line, all lines).
    float textWidth() const { return layout().width; }
    float textHeight() const { return layout().height; }
    const TextLayout& layout() const;
    /// Goes up with every change that may change the layout; the painter caches by it.
    std::uint64_t version() const { return version_; }

    /// An editable field takes pointer input and edits; others ignore insertText/backspace.
    bool editable() const { return editable_; }
    bool takesTyping() const override { return editable_; }
    void typeCharacter(std::string_view utf8) override;
    void setEditable(bool on);
    /// The most characters (code points) edits may leave in the field; 0 for no limit.
    /// Text set by setText is not cut.
    std::size_t maxChars() const { return maxChars_; }
    void setMaxChars(std::size_t count) { maxChars_ = count; }
    /// Appends typed text at the end, in the style found there. Returns whether it changed.
    bool insertText(std::string_view utf8);
    /// Removes the last character. Returns whether it changed.
    bool backspace();

    Rect ownBounds() const override;
    void paint(Painter& painter, const Transform& transform) const override;

private:
    void markChanged();
    std::string acceptedInput(std::string_view utf8) const;
    void afterEdit();

    FontSet* fonts_;
    TextStyle style_;
    std::string plain_;
    /// The markup as set, when the text came as HTML; spans_ are what it parsed to.
    std::optional<std::string> html_;
    std::vector<TextSpan> spans_;
    float width_ = 100;
    float height_ = 100;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool autoSize_ = false;
    bool editable_ = false;
    TextAlign align_ = TextAlign::Left;
    std::size_t maxChars_ = 0;
    std::uint64_t version_ = 1;
    mutable bool dirty_ = true;
    mutable TextLayout layout_;
};

}  // namespace engine
