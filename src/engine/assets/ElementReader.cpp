/*
 * Turns the attribute text of one XML element into numbers, colours, flags and lists, and records
 * what cannot be turned. The parse helpers return nothing on bad text; the optional readers add
 * the message, and the readers with a fallback are thin layers over them, so a bad value is
 * reported once. Messages go through fail, which puts place and context in front and appends to a
 * vector shared with the readers made by at and within. A fault does not end the reading: callers
 * go on with a fallback or an empty result.
 */
#include "engine/assets/ElementReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/assets/LibrarySource.h"

namespace engine {

namespace {

// Accepts text only if from_chars uses up all of it: "12" parses, while "12px" stops early and "
// 12" or "+12" fails at the first character, so these three give nothing.
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// two must hold at least two characters, since the end is computed without looking at its size;
// the length test in parseColor ensures that. Comparing the end refuses pairs such as "1g", where
// parsing stops after the 1.
std::optional<std::uint8_t> hexByte(std::string_view two) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + 2, value, 16);
    if (ec != std::errc() || end != two.data() + 2) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::optional<Color> parseColor(std::string_view text) {
    if (text == "none") return Color{0, 0, 0, 0};
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    Color c;
    std::uint8_t* parts[] = {&c.r, &c.g, &c.b, &c.a};
    // Seven characters give pairs at offsets 1, 3 and 5; nine add one at 7 for alpha. With seven,
    // alpha keeps the value a new Color starts with.
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        auto byte = hexByte(text.substr(1 + 2 * i, 2));
        if (!byte) return std::nullopt;
        *parts[i] = *byte;
    }
    return c;
}

}  // namespace

// Keeps references to source and errors, so both must outlive this reader and the readers derived
// from it.
ElementReader::ElementReader(const LibrarySource& source, pugi::xml_node node, std::string context,
                             std::vector<std::string>& errors)
    : source_(source), node_(node), context_(std::move(context)), errors_(errors) {}

ElementReader ElementReader::at(pugi::xml_node node) const {
    return ElementReader(source_, node, context_, errors_);
}

ElementReader ElementReader::within(const std::string& part) const {
    return ElementReader(source_, node_, context_ + ": " + part, errors_);
}

std::string ElementReader::where() const { return source_.where(node_); }

void ElementReader::fail(const std::string& what) const {
    errors_.push_back(where() + ": " + context_ + ": " + what);
}

void ElementReader::allowOnly(std::initializer_list<std::string_view> names) const {
    for (pugi::xml_attribute a : node_.attributes()) {
        // pugixml keeps both copies of a repeated attribute, and look-ups would see the first.
        for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
            // Only later copies are compared, so an attribute given twice yields one message, not
            // two.
            if (std::string_view(a.name()) == b.name())
                fail(std::string("attribute ") + a.name() + " is given twice");
        }
        if (std::find(names.begin(), names.end(), std::string_view(a.name())) == names.end()) {
            fail("<" + std::string(node_.name()) + "> has no attribute " + a.name());
        }
    }
}

void ElementReader::allowNoContent() const {
    for (pugi::xml_node child : node_.children()) {
        if (child.type() == pugi::node_element) {
            // Reported through a reader for the child, so that the message carries the child's
            // place and not its parent's.
            at(child).fail("<" + std::string(node_.name()) + "> cannot hold <" + child.name() +
                           ">");
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            fail("<" + std::string(node_.name()) + "> cannot hold text");
        }
    }
}

// empty() on a pugixml attribute means that it is missing, not that its value is empty. An
// attribute given as "" therefore counts as present, and the number readers report it instead of
// quietly using the fallback.
bool ElementReader::has(const char* name) const { return !node_.attribute(name).empty(); }

std::string ElementReader::text(const char* name, std::string fallback) const {
    pugi::xml_attribute a = node_.attribute(name);
    return a ? std::string(a.value()) : fallback;
}

std::string ElementReader::required(const char* name) const {
    std::string value = text(name);
    // text gives "" for a missing attribute as well as an empty one, so one test covers both. The
    // caller still receives "" and must cope with it.
    if (value.empty()) fail("<" + std::string(node_.name()) + "> needs " + name);
    return value;
}

std::optional<int> ElementReader::optionalInteger(const char* name) const {
    if (!has(name)) return std::nullopt;
    std::string value = text(name);
    auto parsed = parseWhole<int>(value);
    if (!parsed) fail(std::string(name) + " \"" + value + "\" is not a whole number");
    return parsed;
}

int ElementReader::integer(const char* name, int fallback) const {
    return optionalInteger(name).value_or(fallback);
}

int ElementReader::requiredInteger(const char* name) const {
    // Absence is tested here because integer would take its fallback without a message. Malformed
    // text is reported further down and gives 0 too, so a result of 0 does not prove that 0 was
    // written.
    if (!has(name)) {
        fail("<" + std::string(node_.name()) + "> needs " + name);
        return 0;
    }
    return integer(name, 0);
}

std::optional<float> ElementReader::optionalNumber(const char* name) const {
    if (!has(name)) return std::nullopt;
    std::string value = text(name);
    auto parsed = parseWhole<float>(value);
    // from_chars reads "inf" and "nan" as floats; clearing them here sends them to the same
    // message as other bad text.
    if (parsed && !std::isfinite(*parsed)) parsed.reset();
    if (!parsed) fail(std::string(name) + " \"" + value + "\" is not a number");
    return parsed;
}

float ElementReader::number(const char* name, float fallback) const {
    return optionalNumber(name).value_or(fallback);
}

bool ElementReader::boolean(const char* name, bool fallback) const {
    if (!has(name)) return fallback;
    std::string value = text(name);
    if (value == "true") return true;
    if (value == "false") return false;
    fail(std::string(name) + " \"" + value + "\" is neither true nor false");
    return fallback;
}

std::optional<Color> ElementReader::optionalColor(const char* name) const {
    if (!has(name)) return std::nullopt;
    std::string value = text(name);
    auto parsed = parseColor(value);
    if (!parsed)
        fail(std::string(name) + " \"" + value + "\" is not a colour (#rrggbb, #rrggbbaa or none)");
    return parsed;
}

Color ElementReader::color(const char* name, Color fallback) const {
    return optionalColor(name).value_or(fallback);
}

std::vector<int> ElementReader::integers(const char* name) const {
    std::vector<int> values;
    std::string list = text(name);
    // With commas turned into blanks, runs of separators collapse: "3, 10" becomes "3", two blanks
    // and "10", and gives 3 and 10. A bad item is reported and left out, so the result can be
    // shorter than the list.
    std::replace(list.begin(), list.end(), ',', ' ');
    std::size_t pos = 0;
    while ((pos = list.find_first_not_of(' ', pos)) != std::string::npos) {
        // find gives npos for the last item; min cuts that to the end of the list.
        std::size_t end = std::min(list.find(' ', pos), list.size());
        std::string item = list.substr(pos, end - pos);
        if (auto v = parseWhole<int>(item)) {
            values.push_back(*v);
        } else {
            fail(std::string(name) + " holds \"" + item + "\", which is not a whole number");
        }
        pos = end;
    }
    return values;
}

}  // namespace engine
