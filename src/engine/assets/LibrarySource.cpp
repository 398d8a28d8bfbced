#include "engine/assets/LibrarySource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

Result<LibrarySource> LibrarySource::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(file.string(), std::move(text).str());
}

Result<LibrarySource> LibrarySource::parse(std::string name, std::string text) {
    LibrarySource source;
    source.name_ = std::move(name);
    source.text_ = std::move(text);
    source.lines_ = LineIndex(source.text_);
    source.document_ = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result parsed =
        source.document_->load_buffer(source.text_.data(), source.text_.size());
    if (!parsed) {
        return Error{source.name_ + ":" + std::to_string(source.lineAtOffset(parsed.offset)) +
                     ": malformed XML: " + parsed.description()};
    }
    pugi::xml_node root = source.root();
    if (!root) return Error{source.name_ + ":1: no <library> element"};
    if (std::string_view(root.name()) != "library") {
        return Error{source.where(root) + ": the root element must be <library>, not <" +
                     root.name() + ">"};
    }
    return source;
}

int LibrarySource::lineAtOffset(std::ptrdiff_t offset) const { return lines_.lineAt(offset); }

int LibrarySource::lineOf(pugi::xml_node node) const { return lineAtOffset(node.offset_debug()); }

std::string LibrarySource::where(pugi::xml_node node) const {
    return name_ + ":" + std::to_string(lineOf(node));
}

}  // namespace engine
