#pragma once

#include <initializer_list>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::synth {

/// Checked access to one element of a music file, collecting every fault as
/// "file:line: context: what".
class Element {
public:
    Element(pugi::xml_node node, std::string context, std::string where,
            std::vector<std::string>& errors);

    void fail(const std::string& what) const;

    /// Reports every attribute not among `names`, and every one given twice.
    void allowOnly(std::initializer_list<std::string_view> names) const;

    bool has(const char* name) const;

    std::string text(const char* name, std::string fallback = {}) const;

    /// The text of an attribute that must be there.
    std::string required(const char* name) const;

    /// A number within [low, high]; absent, the fallback; faulty, reported and the fallback.
    double number(const char* name, double fallback, double low, double high) const;

    /// A whole number within [low, high], read as number() reads.
    int whole(const char* name, int fallback, int low, int high) const;

private:
    pugi::xml_node node_;
    std::string context_;
    std::string where_;
    std::vector<std::string>& errors_;
};

}  // namespace engine::synth
