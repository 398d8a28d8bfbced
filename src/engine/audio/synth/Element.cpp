#include "engine/audio/synth/Element.h"

#include <algorithm>
#include <utility>

#include "engine/audio/synth/Notation.h"

namespace engine::synth {

Element::Element(pugi::xml_node node, std::string context, std::string where,
                 std::vector<std::string>& errors)
    : node_(node), context_(std::move(context)), where_(std::move(where)), errors_(errors) {}

void Element::fail(const std::string& what) const {
    errors_.push_back(where_ + ": " + (context_.empty() ? "" : context_ + ": ") + what);
}

void Element::allowOnly(std::initializer_list<std::string_view> names) const {
    for (pugi::xml_attribute a : node_.attributes()) {
        for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
            if (std::string_view(a.name()) == b.name())
                fail(std::string("attribute ") + a.name() + " is given twice");
        }
        if (std::find(names.begin(), names.end(), std::string_view(a.name())) == names.end())
            fail("<" + std::string(node_.name()) + "> has no attribute " + a.name());
    }
}

bool Element::has(const char* name) const { return !node_.attribute(name).empty(); }

std::string Element::text(const char* name, std::string fallback) const {
    pugi::xml_attribute a = node_.attribute(name);
    return a ? std::string(a.value()) : fallback;
}

std::string Element::required(const char* name) const {
    std::string value = text(name);
    if (value.empty()) fail("<" + std::string(node_.name()) + "> needs " + name);
    return value;
}

double Element::number(const char* name, double fallback, double low, double high) const {
    if (!has(name)) return fallback;
    std::string value = text(name);
    auto parsed = parseNumber(value);
    if (!parsed) {
        fail(std::string(name) + " \"" + value + "\" is not a number");
        return fallback;
    }
    if (*parsed < low || *parsed > high) {
        fail(std::string(name) + " " + value + " is outside " + formatBeats(low) + " to " +
             formatBeats(high));
        return fallback;
    }
    return *parsed;
}

int Element::whole(const char* name, int fallback, int low, int high) const {
    if (!has(name)) return fallback;
    std::string value = text(name);
    auto parsed = parseWhole(value);
    if (!parsed) {
        fail(std::string(name) + " \"" + value + "\" is not a whole number");
        return fallback;
    }
    if (*parsed < low || *parsed > high) {
        fail(std::string(name) + " " + value + " is outside " + std::to_string(low) + " to " +
             std::to_string(high));
        return fallback;
    }
    return *parsed;
}

}  // namespace engine::synth
