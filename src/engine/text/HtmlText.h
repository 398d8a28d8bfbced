#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextLayouter.h"

namespace engine {

/// The HTML subset of our text documents, turned into styled spans and back.
///
/// Understood: `<font color="#RRGGBB" size="N">` (nestable; size may be "+N" or "-N" relative
/// to the enclosing size), `<b>`, `<br>`, `<p>` (a paragraph ends with a line break), the
/// entities &amp; &lt; &gt; &quot; &apos; &nbsp; &#NNN; &#xHH;, and line feeds as breaks.
/// Other tags are dropped with their attributes, keeping their content. Markup that does not
/// parse (an unterminated tag, an unknown entity, a stray '<' or '&') is kept as plain text.
class HtmlText {
public:
    /// Spans in `base` style, changed where the markup says so; line breaks become line feeds.
    static std::vector<TextSpan> parse(std::string_view html, const TextStyle& base);
    /// The text without markup, entities decoded, breaks as line feeds.
    static std::string plainText(std::string_view html);
    /// Plain text as markup that parses back to the same text.
    static std::string escape(std::string_view text);
    /// Markup that parses back (with the same base) to the spans' text and styles. A span that
    /// is not bold inside bold `base` text cannot be written and comes back bold.
    static std::string fromSpans(const std::vector<TextSpan>& spans, const TextStyle& base);
};

}  // namespace engine
