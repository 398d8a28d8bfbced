#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Flows the rich text of a book over pages. The text is cut into units, words in English and
/// single characters in Chinese, and a tag with the text glued to its ends is always one unit;
/// pages are filled unit by unit and a page is found full only between units, so a tag is never
/// split across pages.
class PageFlow {
public:
    struct Unit {
        std::string text;
        /// A tag unit is joined to the text before it without a separator.
        bool tag = false;
    };

    /// The units of one text element. English text is cut at spaces (two spaces give an empty
    /// unit, which keeps a space), after a space has been put before every "<" and ">".
    static std::vector<Unit> units(std::string_view text, bool english);
    /// The pages' texts. `fits` says whether a page's text still fits its field; a unit that
    /// does not fit even alone stands alone on its page.
    static std::vector<std::string> pages(const std::vector<Unit>& units, bool english,
                                          const std::function<bool(const std::string&)>& fits);
};
