#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/assets/ClipDefinition.h"
#include "engine/assets/ElementReader.h"
#include "engine/assets/LibraryContext.h"

namespace engine {

/// Reads the plain form of the library format into one ClipDefinition: the timeline elements
/// (<art>, <label>, <stop>, <cue>, <key>) and the child elements (<clip>, <button>, <text>,
/// <shape>). The shorthands build their generated frames first and then hand the elements they
/// do not know themselves to a builder, so that both forms are checked by the same code.
class ClipBuilder {
public:
    /// clip must already have its frames; owner is the element that defines the clip and gives the
    /// context of every message. With a hotspot style, children are the hotspots of a scene and get
    /// that style's placeholder look and their name as caption.
    ClipBuilder(ClipDefinition& clip, const ElementReader& owner, LibraryContext& context,
                const AreaStyle* hotspotStyle = nullptr);

    /// Reads a whole <clip class="..." frames="N"> element of a library file.
    static ClipDefinition readClip(const ElementReader& element, LibraryContext& context);

    /// Each returns false, and does nothing, if the element is not one of its kind.
    bool readTimelineElement(pugi::xml_node node);
    bool readChildElement(pugi::xml_node node);
    /// Reads every element inside owner; anything that is neither kind is reported.
    void readAll();
    /// Checks that wait until all elements are read: labels given by another label, the order of
    /// art keys, children of one name that would exist at once.
    void finish();

    /// Reports a frame outside the clip; what names the thing that points there.
    bool checkFrame(const ElementReader& at, int frame, const std::string& what) const;

private:
    struct Alias {
        std::string name;
        std::string target;
        pugi::xml_node node;
    };

    int frameCount() const { return clip_.frameCount(); }
    void readArt(const ElementReader& r);
    void readLabel(const ElementReader& r);
    void addLabel(const ElementReader& r, const std::string& name, int frame);
    void readStop(const ElementReader& r);
    void readCue(const ElementReader& r);
    void readKey(const ElementReader& r);
    void readChild(const ElementReader& r, ChildKind kind);
    void readSpan(const ElementReader& r, ChildDefinition& child) const;
    void readClipChild(const ElementReader& r, ChildDefinition& child);
    void readNestedClip(const ElementReader& r, ChildDefinition& child);
    void readButtonChild(const ElementReader& r, ChildDefinition& child);
    void readTextChild(const ElementReader& r, ChildDefinition& child) const;
    /// Takes in a child clip `childDepth` levels deep; reports it and answers false when the
    /// clip would nest deeper than a clip may.
    bool nestWithin(const ElementReader& r, int childDepth);
    const ClipDefinition* sizeFromClass(const ElementReader& r, ChildDefinition& child);
    ArtDefinition hotspotArt(const ChildDefinition& child, bool isButton) const;
    void checkChildNames();
    void checkKeys();

    ClipDefinition& clip_;
    ElementReader owner_;
    LibraryContext& context_;
    const AreaStyle* hotspotStyle_;
    bool hasArt_ = false;
    std::vector<Alias> aliases_;
    /// Parallel to clip_.children and clip_.artKeys: the element each came from.
    std::vector<pugi::xml_node> childNodes_;
    std::vector<pugi::xml_node> keyNodes_;
};

}  // namespace engine
