#pragma once

#include <initializer_list>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class LibrarySource;

/// Typed, checked access to the attributes of one library element. Every problem is added to the
/// shared error list as "file:line: context: what" and a fallback value is returned, so that one
/// load reports every fault of the data at once.
class ElementReader {
public:
    /// context names what the element belongs to, e.g. "clip Door".
    ElementReader(const LibrarySource& source, pugi::xml_node node, std::string context,
                  std::vector<std::string>& errors);

    pugi::xml_node node() const { return node_; }
    const LibrarySource& source() const { return source_; }
    const std::string& context() const { return context_; }
    std::vector<std::string>& errors() const { return errors_; }
    /// A reader for another element with the same source, context and error list.
    ElementReader at(pugi::xml_node node) const;
    /// A reader for the same element with a longer context.
    ElementReader within(const std::string& part) const;

    /// Reports every attribute whose name is not listed, so that a misspelt name is not ignored.
    void allowOnly(std::initializer_list<std::string_view> names) const;
    /// Reports every child element and every text inside the element.
    void allowNoContent() const;
    void fail(const std::string& what) const;
    std::string where() const;

    bool has(const char* name) const;
    std::string text(const char* name, std::string fallback = {}) const;
    /// Reports the attribute's absence or emptiness.
    std::string required(const char* name) const;
    int integer(const char* name, int fallback) const;
    std::optional<int> optionalInteger(const char* name) const;
    int requiredInteger(const char* name) const;
    float number(const char* name, float fallback) const;
    std::optional<float> optionalNumber(const char* name) const;
    bool boolean(const char* name, bool fallback) const;
    /// "#rrggbb", "#rrggbbaa" or "none" (fully transparent).
    Color color(const char* name, Color fallback) const;
    std::optional<Color> optionalColor(const char* name) const;
    /// A list of whole numbers separated by blanks or commas.
    std::vector<int> integers(const char* name) const;

private:
    const LibrarySource& source_;
    pugi::xml_node node_;
    std::string context_;
    std::vector<std::string>& errors_;
};

}  // namespace engine
