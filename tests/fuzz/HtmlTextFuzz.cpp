// The HTML text parser and layout: any markup parses, writes back as markup that parses to the
// same spans, and lays out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzPlatform.h"
#include "engine/text/HtmlText.h"
#include "engine/text/TextLayouter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::FontSet& fonts = fuzzPlatform().fonts();
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const engine::TextStyle base{14, engine::Color{200, 200, 200, 255}, false};
    const std::vector<engine::TextSpan> spans = engine::HtmlText::parse(html, base);
    if (engine::HtmlText::parse(engine::HtmlText::fromSpans(spans, base), base) != spans) {
        std::abort();
    }
    engine::LayoutOptions options;
    options.wrapWidth = 200;
    engine::TextLayouter(fonts).layout(spans, options);
    return 0;
}
