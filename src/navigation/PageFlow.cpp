/*
 * Turns rich text into page strings in two passes: units() cuts the text and joins the pieces of a
 * tag, then pages() packs the units greedily, asking the caller's test before each addition. Both
 * need the same english value, since it decides the cut as well as the separator put back between
 * units.
 */
#include "navigation/PageFlow.h"

namespace {

std::vector<std::string> splitAtSpaces(std::string_view text) {
    std::string spaced;
    for (char c : text) {
        // The added space makes a bracket start its own piece, so a>b is cut into a and >b.
        if (c == '<' || c == '>') spaced += ' ';
        spaced += c;
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = spaced.find(' '); at != std::string::npos; at = spaced.find(' ', start)) {
        pieces.push_back(spaced.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(spaced.substr(start));
    return pieces;
}

std::vector<std::string> splitCharacters(std::string_view utf8) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so a three-byte character moves i
        // by 3. Length starts at 1, so even malformed bytes advance the loop.
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80)
            ++length;
        pieces.emplace_back(utf8.substr(i, length));
        i += length;
    }
    return pieces;
}

}  // namespace

std::vector<PageFlow::Unit> PageFlow::units(std::string_view text, bool english) {
    const std::string separator = english ? " " : "";
    std::vector<std::string> pieces = english ? splitAtSpaces(text) : splitCharacters(text);
    std::vector<Unit> out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].find('<') == std::string::npos) {
            out.push_back({pieces[i], false});
            continue;
        }
        // From the piece that opens the tag up to the one that closes it, as one unit.
        std::string tag = pieces[i];
        while (tag.rfind('>') == std::string::npos || tag.rfind('>') < tag.rfind('<')) {
            // A tag that never closes takes in all remaining pieces, and the text ends as one
            // unit.
            if (++i >= pieces.size()) break;
            tag += separator + pieces[i];
        }
        out.push_back({tag, true});
    }
    return out;
}

std::vector<std::string> PageFlow::pages(const std::vector<Unit>& units, bool english,
                                         const std::function<bool(const std::string&)>& fits) {
    const std::string separator = english ? " " : "";
    std::vector<std::string> out;
    std::string page;
    // A page may begin with an empty unit, so page.empty() could not tell a started page from
    // none.
    bool pageHasUnits = false;
    for (const Unit& unit : units) {
        if (!pageHasUnits) {
            page = unit.text;
            pageHasUnits = true;
            continue;
        }
        std::string candidate = page + (unit.tag ? "" : separator) + unit.text;
        if (fits(candidate)) {
            page = std::move(candidate);
        } else {
            out.push_back(std::move(page));
            // The unit opens the next page untested, and the separator before it is dropped.
            page = unit.text;
        }
    }
    if (pageHasUnits) out.push_back(std::move(page));
    return out;
}
