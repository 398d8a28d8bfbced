/*
 * Merges the definitions of all source files into one list of clips, in two passes. The first
 * records where each class stands and stores the area styles; the second builds the clips, and a
 * clip that uses another class comes back through classFor, which builds that one on the spot. The
 * state kept with each declaration makes sure that a class is built once and exposes one that is
 * asked for while still being built. Clips defined inside others arrive through addNestedClass
 * during the second pass.
 */
#include "engine/assets/LibraryReader.h"

#include <cctype>

#include "engine/assets/ClipBuilder.h"
#include "engine/assets/ElementReader.h"

namespace engine {

namespace {

// Class names become file names of replacement art, and "." joins nested classes to their owner,
// so a declared name keeps to letters, digits and "_".
bool isPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for bytes outside ASCII.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace

LibraryReader::LibraryReader(const std::vector<LibrarySource>& sources,
                             std::vector<std::string>& errors, const LibraryShorthands& shorthands)
    : sources_(sources), errors_(errors), shorthands_(shorthands) {}

bool LibraryReader::isDefinition(std::string_view element) const {
    return element == "clip" || shorthands_.byElement.count(element) > 0;
}

std::vector<ClipDefinition> LibraryReader::read() {
    // All sources are declared before any class is read, since classFor and area only search what
    // is already in the maps.
    for (const LibrarySource& source : sources_) declare(source);
    // Classes already built on behalf of an earlier one are Done by now and are passed over.
    for (auto& [name, d] : declarations_) readDeclaration(name, d);
    std::vector<ClipDefinition> clips;
    // Moving waits until every class is read, because clips under construction look at finished
    // ones through pointers into this map.
    for (auto& [name, d] : declarations_) clips.push_back(std::move(d.clip));
    for (auto& [name, entry] : nested_) clips.push_back(std::move(entry.first));
    return clips;
}

void LibraryReader::declare(const LibrarySource& source) {
    ElementReader root(source, source.root(), "library", errors_);
    root.allowOnly({});
    for (pugi::xml_node node : source.root().children()) {
        ElementReader r = root.at(node);
        if (node.type() == pugi::node_pcdata) r.fail("text is not allowed inside <library>");
        if (node.type() != pugi::node_element) continue;
        if (isDefinition(node.name())) {
            declareClass(r);
        } else if (std::string_view(node.name()) == "area") {
            declareArea(r);
        } else {
            r.fail("unknown element <" + std::string(node.name()) + ">");
        }
    }
}

void LibraryReader::declareClass(const ElementReader& r) {
    std::string name = r.required("class");
    if (name.empty()) return;
    if (!isPlainName(name)) {
        r.fail("class name \"" + name + "\" may hold only letters, digits and _");
        return;
    }
    // The first definition wins: try_emplace leaves an existing entry alone, and the later one is
    // reported with the place of the first.
    auto [it, added] = declarations_.try_emplace(name);
    if (!added) {
        r.fail("class " + name + " is defined twice; first at " +
               it->second.source->where(it->second.node));
        return;
    }
    // Only the place is noted here; the element's content is read in the second pass. The pointer
    // leads into sources_, which must stay unchanged until then.
    it->second.source = &r.source();
    it->second.node = r.node();
}

void LibraryReader::declareArea(const ElementReader& r) {
    r.allowOnly({"name", "fill", "captionColor", "captionSize", "buttonFill", "buttonStroke",
                 "itemFill", "itemStroke", "labelColor", "labelSize"});
    r.allowNoContent();
    std::string name = r.required("name");
    // The defaults of AreaStyle serve as fallbacks, so an area needs to give only the values that
    // differ.
    AreaStyle s;
    s.fill = r.color("fill", s.fill);
    s.captionColor = r.color("captionColor", s.captionColor);
    s.captionSize = r.number("captionSize", s.captionSize);
    s.buttonFill = r.color("buttonFill", s.buttonFill);
    s.buttonStroke = r.color("buttonStroke", s.buttonStroke);
    s.itemFill = r.color("itemFill", s.itemFill);
    s.itemStroke = r.color("itemStroke", s.itemStroke);
    s.labelColor = r.color("labelColor", s.labelColor);
    s.labelSize = r.number("labelSize", s.labelSize);
    auto [it, added] = areaWhere_.try_emplace(name, r.where());
    if (!added) {
        r.fail("area " + name + " is defined twice; first at " + it->second);
        return;
    }
    areas_[name] = s;
}

void LibraryReader::readDeclaration(const std::string& name, Declaration& d) {
    if (d.state != State::Pending) return;
    // Set before building, because the build can re-enter through classFor and must find this
    // class marked as unfinished.
    d.state = State::Reading;
    ElementReader r(*d.source, d.node, "clip " + name, errors_);
    std::string_view element = d.node.name();
    // Shorthands are looked up first; whatever is not among them can only be a <clip>, as
    // isDefinition let nothing else in.
    auto shorthand = shorthands_.byElement.find(element);
    if (shorthand != shorthands_.byElement.end()) {
        d.clip = shorthand->second(r, *this);
    } else {
        d.clip = ClipBuilder::readClip(r, *this);
    }
    d.state = State::Done;
}

const ClipDefinition* LibraryReader::classFor(const std::string& name, const ElementReader& user) {
    auto it = declarations_.find(name);
    if (it == declarations_.end()) {
        // Nested classes are deliberately not found: they belong to their owner alone.
        user.fail("class " + name + " is not in the library");
        return nullptr;
    }
    // If A holds B and B holds A, reading A starts B, which asks for A while it is still Reading;
    // the request is refused here instead of recursing without end.
    if (it->second.state == State::Reading) {
        user.fail("class " + name + " contains itself");
        return nullptr;
    }
    // Each class read inside another one reads deeper into the stack.
    if (it->second.state == State::Pending && reading_ >= ClipDefinition::DEEPEST) {
        // Only Pending classes are refused, as handing out a finished one needs no further
        // recursion. The refused class stays Pending, so the loop in read still builds it later on
        // its own.
        user.fail("clips nest deeper than " + std::to_string(ClipDefinition::DEEPEST) +
                  " levels at class " + name);
        return nullptr;
    }
    // Counts reads started from here, not the one started by read, so with DEEPEST at 64 that
    // class can have 64 more open inside it.
    ++reading_;
    readDeclaration(name, it->second);
    --reading_;
    // Map entries do not move when others are added, so the pointer holds until read moves the
    // clips out.
    return &it->second.clip;
}

const AreaStyle* LibraryReader::area(const std::string& name, const ElementReader& user) {
    auto it = areas_.find(name);
    if (it != areas_.end()) return &it->second;
    if (!name.empty()) user.fail("area " + name + " is not defined by any <area>");
    return nullptr;
}

void LibraryReader::addNestedClass(ClipDefinition clip, const ElementReader& where) {
    // Copied before clip is moved into the map, since the messages below still need the name.
    std::string name = clip.className;
    // Every declared name is known by now, so a clash is found whichever of the two is read first.
    if (declarations_.count(name)) {
        where.fail("nested class " + name + " has the name of a class of the library");
        return;
    }
    auto [it, added] = nested_.try_emplace(name, std::move(clip), where.where());
    if (!added)
        where.fail("nested class " + name + " is defined twice; first at " + it->second.second);
}

}  // namespace engine
