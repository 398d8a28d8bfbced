#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/LineIndex.h"
#include "engine/core/Result.h"

namespace engine {

/// One parsed file of the asset library, kept with its text so that every element can be traced
/// back to its line when the data is wrong.
class LibrarySource {
public:
    /// Reads and parses the file; a file that is not well-formed XML, or whose root is not
    /// <library>, is an Error naming the file and line.
    static Result<LibrarySource> read(const std::filesystem::path& file);
    /// Parses text as if it had been read from a file of that name.
    static Result<LibrarySource> parse(std::string name, std::string text);

    const std::string& name() const { return name_; }
    pugi::xml_node root() const { return document_->document_element(); }
    /// The line (from 1) on which the element starts.
    int lineOf(pugi::xml_node node) const;
    /// "file:line", the prefix of every message about the element.
    std::string where(pugi::xml_node node) const;

private:
    int lineAtOffset(std::ptrdiff_t offset) const;

    std::string name_;
    std::string text_;
    /// Offsets at which lines 2, 3, ... begin.
    LineIndex lines_;
    // pugixml documents cannot move; the pointer lets sources live in vectors.
    std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace engine
