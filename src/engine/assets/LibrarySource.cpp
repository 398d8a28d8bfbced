/*
 * Turns the text of an asset library file into a pugixml document whose elements can be traced to
 * their lines. read() fetches the bytes and hands them to parse(), which stores the text and
 * indexes its lines before parsing, because a message about malformed XML already needs a line
 * number. The checks then run in order, and the first that fails ends parse() with an Error.
 */
#include "engine/assets/LibrarySource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/ClipDefinition.h"

namespace engine {

namespace {

/// The first element deeper than a clip may nest (<library> and the class element come first),
/// found without recursion.
pugi::xml_node firstTooDeep(pugi::xml_document& document) {
    struct Walker : pugi::xml_tree_walker {
        pugi::xml_node found;
        bool for_each(pugi::xml_node& node) override {
            // Children of the document have depth 0, so the root is at 0, a class element at 1 and
            // the elements inside it start at 2. Depth DEEPEST + 1 is therefore the last one let
            // through.
            if (node.type() == pugi::node_element && depth() > ClipDefinition::DEEPEST + 1) {
                found = node;
                return false;
            }
            return true;
        }
    } walker;
    document.traverse(walker);
    return walker.found;
}

}  // namespace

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
    // Built from the stored text, since the parameter has been moved from by now.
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
    // Checked before anything walks the elements one inside the other.
    if (pugi::xml_node deep = firstTooDeep(*source.document_)) {
        return Error{source.where(deep) + ": elements nest deeper than " +
                     std::to_string(ClipDefinition::DEEPEST) + " levels"};
    }
    if (std::string_view(root.name()) != "library") {
        return Error{source.where(root) + ": the root element must be <library>, not <" +
                     root.name() + ">"};
    }
    return source;
}

int LibrarySource::lineAtOffset(std::ptrdiff_t offset) const { return lines_.lineAt(offset); }

// For an element, pugixml gives the offset of its name, which directly follows the "<", so both
// are on the same line.
int LibrarySource::lineOf(pugi::xml_node node) const { return lineAtOffset(node.offset_debug()); }

std::string LibrarySource::where(pugi::xml_node node) const {
    return name_ + ":" + std::to_string(lineOf(node));
}

}  // namespace engine
