/*
 * Reads one clip element of the library XML into a ClipDefinition, reporting faults through
 * ElementReader and carrying on with a usable value so that one pass finds many. readAll sends
 * each inner element to a timeline reader or a child reader; finish then does what needs the whole
 * clip: resolving label aliases, ordering keys and looking for clashing child names. The frame
 * list must have its final size before readAll, since frame numbers are checked against it. Clips
 * with inner frames are read by a nested builder and registered as classes of their own.
 */
#include "engine/assets/ClipBuilder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

namespace engine {

namespace {

// A clip longer than this is a typing mistake, and would cost memory for nothing.
constexpr int kMostFrames = 20000;

// ArtFiles.cpp keeps the same six names to recognise pictures for a shape, and readButtonChild
// builds the arrow names from dir without looking here, so a change to one has to reach all three.
constexpr std::array<std::string_view, 6> kShapes = {"rect",        "ellipse",  "arrow-left",
                                                     "arrow-right", "arrow-up", "arrow-down"};

std::string_view kindName(ChildKind kind) {
    switch (kind) {
        case ChildKind::Clip:
            return "clip";
        case ChildKind::Button:
            return "button";
        case ChildKind::Text:
            return "text";
        case ChildKind::Shape:
            return "shape";
    }
    return "child";
}

std::optional<ChildKind> kindOf(std::string_view element) {
    if (element == "clip") return ChildKind::Clip;
    if (element == "button") return ChildKind::Button;
    if (element == "text") return ChildKind::Text;
    if (element == "shape") return ChildKind::Shape;
    return std::nullopt;
}

/// Overrides the fields of art whose attributes the element has.
void readArtAttributes(const ElementReader& r, ArtDefinition& art) {
    // Each present value serves as its own default, so callers fill art with a base look first and
    // this overlays it.
    art.fill = r.color("fill", art.fill);
    art.stroke = r.color("stroke", art.stroke);
    art.captionColor = r.color("captionColor", art.captionColor);
    art.captionSize = r.number("captionSize", art.captionSize);
    art.caption = r.text("caption", art.caption);
    if (r.has("shape")) {
        std::string shape = r.text("shape");
        if (std::find(kShapes.begin(), kShapes.end(), shape) == kShapes.end()) {
            r.fail("unknown shape \"" + shape + "\"");
        } else {
            art.shape = shape;
        }
    }
}

bool hasArtAttributes(const ElementReader& r) {
    for (const char* name : {"fill", "stroke", "captionColor", "captionSize", "caption", "shape"}) {
        if (r.has(name)) return true;
    }
    return false;
}

// Every fault falls back to 1, so the clip still has a frame to hold stops and cues while the rest
// is read. 20000 passes and 20001 is reported.
int readFrameCount(const ElementReader& r) {
    if (!r.has("frames")) {
        r.fail("<" + std::string(r.node().name()) + "> needs frames");
        return 1;
    }
    auto frames = r.optionalInteger("frames");  // reports what does not parse
    if (!frames) return 1;
    if (*frames < 1 || *frames > kMostFrames) {
        r.fail("frames " + std::to_string(*frames) + " is not between 1 and " +
               std::to_string(kMostFrames));
        return 1;
    }
    return *frames;
}

// Spans include both ends, and a last frame of 0 means the clip's end. In a 10-frame clip, 1 to 4
// and 5 to 0 do not meet, since 5 <= 4 fails; 1 to 5 and 5 to 0 share frame 5.
bool spansMeet(const ChildDefinition& a, const ChildDefinition& b, int frames) {
    int aLast = a.lastFrame == 0 ? frames : a.lastFrame;
    int bLast = b.lastFrame == 0 ? frames : b.lastFrame;
    return a.firstFrame <= bLast && b.firstFrame <= aLast;
}

}  // namespace

ClipBuilder::ClipBuilder(ClipDefinition& clip, const ElementReader& owner, LibraryContext& context,
                         const AreaStyle* hotspotStyle)
    : clip_(clip), owner_(owner), context_(context), hotspotStyle_(hotspotStyle) {
    // Whatever a shorthand generated before is blamed on the shorthand's element.
    childNodes_.assign(clip_.children.size(), owner_.node());
    // These node lists run parallel to the children and keys, so index i in one must belong to
    // index i in the other; checkKeys and checkChildNames rely on it to find the element to blame.
    keyNodes_.assign(clip_.artKeys.size(), owner_.node());
}

ClipDefinition ClipBuilder::readClip(const ElementReader& element, LibraryContext& context) {
    element.allowOnly({"class", "frames"});
    ClipDefinition clip;
    clip.className = element.text("class");
    clip.frames.resize(static_cast<std::size_t>(readFrameCount(element)));
    ClipBuilder builder(clip, element, context);
    builder.readAll();
    builder.finish();
    return clip;
}

void ClipBuilder::readAll() {
    for (pugi::xml_node node : owner_.node().children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            owner_.fail("text is not allowed inside <" + std::string(owner_.node().name()) + ">");
            continue;
        }
        if (node.type() != pugi::node_element) continue;
        // A false from both means the name is unknown. An element of a known name returns true
        // even when its contents were faulty, so it is not reported a second time as unknown.
        if (!readTimelineElement(node) && !readChildElement(node)) {
            owner_.at(node).fail("unknown element <" + std::string(node.name()) + ">");
        }
    }
}

bool ClipBuilder::readTimelineElement(pugi::xml_node node) {
    std::string_view name = node.name();
    ElementReader r = owner_.at(node);
    if (name == "art") {
        readArt(r);
    } else if (name == "label") {
        readLabel(r);
    } else if (name == "stop") {
        readStop(r);
    } else if (name == "cue") {
        readCue(r);
    } else if (name == "key") {
        readKey(r);
    } else {
        return false;
    }
    r.allowNoContent();
    return true;
}

bool ClipBuilder::checkFrame(const ElementReader& at, int frame, const std::string& what) const {
    if (frame < 1) {
        at.fail(what + " points at frame " + std::to_string(frame) + "; frames count from 1");
        return false;
    }
    if (frame > frameCount()) {
        at.fail(what + " points at frame " + std::to_string(frame) + " beyond the last frame " +
                std::to_string(frameCount()));
        return false;
    }
    return true;
}

void ClipBuilder::readArt(const ElementReader& r) {
    r.allowOnly(
        {"x", "y", "w", "h", "fill", "stroke", "shape", "caption", "captionColor", "captionSize"});
    if (hasArt_) r.fail("a clip has one <art>");
    hasArt_ = true;
    // A missing side becomes 0 here, while the look attributes keep what clip_.art already holds;
    // for a nested clip this replaces the size taken from its child element.
    clip_.art.rect = {r.number("x", 0), r.number("y", 0), r.number("w", 0), r.number("h", 0)};
    readArtAttributes(r, clip_.art);
}

void ClipBuilder::readLabel(const ElementReader& r) {
    r.allowOnly({"name", "frame", "at"});
    std::string name = r.required("name");
    if (name.empty()) return;
    // Equality catches both wrong cases at once: neither attribute given, or both.
    if (r.has("frame") == r.has("at")) {
        r.fail("label " + name + " needs either frame or at");
    } else if (r.has("at")) {
        aliases_.push_back({name, r.text("at"), r.node()});
    } else {
        int frame = r.requiredInteger("frame");
        if (checkFrame(r, frame, "label " + name)) addLabel(r, name, frame);
    }
}

void ClipBuilder::addLabel(const ElementReader& r, const std::string& name, int frame) {
    if (!clip_.labels.emplace(name, frame).second) r.fail("label " + name + " is given twice");
}

void ClipBuilder::readStop(const ElementReader& r) {
    r.allowOnly({"frame"});
    int frame = r.requiredInteger("frame");
    if (checkFrame(r, frame, "stop")) clip_.frames[static_cast<std::size_t>(frame - 1)].stop = true;
}

void ClipBuilder::readCue(const ElementReader& r) {
    r.allowOnly({"frame", "name"});
    std::string name = r.required("name");
    int frame = r.requiredInteger("frame");
    if (name.empty()) return;
    if (checkFrame(r, frame, "cue " + name)) {
        clip_.frames[static_cast<std::size_t>(frame - 1)].cues.push_back(name);
    }
}

void ClipBuilder::readKey(const ElementReader& r) {
    r.allowOnly({"frame", "alpha", "dx", "dy", "caption", "fill"});
    ArtKey key;
    key.frame = r.requiredInteger("frame");
    key.alpha = r.optionalNumber("alpha");
    key.dx = r.optionalNumber("dx");
    key.dy = r.optionalNumber("dy");
    // Presence is tested, not content, so an empty caption still counts as a change.
    if (r.has("caption")) key.caption = r.text("caption");
    key.fill = r.optionalColor("fill");
    if (key.alpha && (*key.alpha < 0 || *key.alpha > 1)) r.fail("alpha must lie in 0..1");
    if (!key.alpha && !key.dx && !key.dy && !key.caption && !key.fill) {
        r.fail("key at frame " + std::to_string(key.frame) + " changes nothing");
    }
    // A key off the timeline is dropped, whereas one with only a bad alpha is reported and kept.
    // Both lists grow together after this point.
    if (!checkFrame(r, key.frame, "key")) return;
    clip_.artKeys.push_back(std::move(key));
    keyNodes_.push_back(r.node());
}

bool ClipBuilder::readChildElement(pugi::xml_node node) {
    auto kind = kindOf(node.name());
    if (!kind) return false;
    readChild(owner_.at(node), *kind);
    return true;
}

// Reads what all kinds share, then lets the kind's own reader check attributes and fill in the
// rest. The rectangle must come first, as the art takes its size from it. A faulty child is still
// appended, keeping childNodes_ aligned.
void ClipBuilder::readChild(const ElementReader& element, ChildKind kind) {
    ChildDefinition child;
    child.kind = kind;
    child.name = element.text("name");
    ElementReader r = element.within(std::string(kindName(kind)) + " " + child.name);
    if (child.name.empty()) r.fail("a child needs a name");
    child.rect = {r.number("x", 0), r.number("y", 0), r.number("w", 0), r.number("h", 0)};
    child.visible = r.boolean("visible", true);
    readSpan(r, child);
    switch (kind) {
        case ChildKind::Clip:
            readClipChild(r, child);
            break;
        case ChildKind::Button:
            readButtonChild(r, child);
            break;
        case ChildKind::Text:
            readTextChild(r, child);
            break;
        case ChildKind::Shape:
            r.allowOnly({"name", "x", "y", "w", "h", "firstFrame", "lastFrame", "visible", "fill",
                         "stroke", "shape", "caption", "captionColor", "captionSize"});
            r.allowNoContent();
            child.art.rect = {0, 0, child.rect.w, child.rect.h};
            readArtAttributes(r, child.art);
            break;
    }
    clip_.children.push_back(std::move(child));
    childNodes_.push_back(element.node());
}

void ClipBuilder::readSpan(const ElementReader& r, ChildDefinition& child) const {
    child.firstFrame = r.integer("firstFrame", 1);
    child.lastFrame = r.integer("lastFrame", 0);
    // firstFrame is repaired first because lastFrame is compared with it. With firstFrame 5 and
    // lastFrame 3 the order is reported and lastFrame becomes 0, so the child lasts to the clip's
    // end.
    if (!checkFrame(r, child.firstFrame, "firstFrame")) child.firstFrame = 1;
    if (child.lastFrame != 0) {
        if (!checkFrame(r, child.lastFrame, "lastFrame")) {
            child.lastFrame = 0;
        } else if (child.lastFrame < child.firstFrame) {
            r.fail("lastFrame " + std::to_string(child.lastFrame) + " comes before firstFrame " +
                   std::to_string(child.firstFrame));
            child.lastFrame = 0;
        }
    }
}

// A child that names a class and gives no size takes the size of the class's own drawing.
const ClipDefinition* ClipBuilder::sizeFromClass(const ElementReader& r, ChildDefinition& child) {
    const ClipDefinition* def = context_.classFor(child.className, r);
    // Null also comes back when the nesting is too deep; the sizes then stay as read and a button
    // keeps the hotspot look.
    if (!def || !nestWithin(r, def->depth)) return nullptr;
    // Testing the attribute rather than the value lets an explicit w="0" stand.
    if (!r.has("w")) child.rect.w = def->art.rect.w;
    if (!r.has("h")) child.rect.h = def->art.rect.h;
    return def;
}

// Depth grows from the inside out: children of depth 0 and 2 leave this clip at 3 or more. A child
// already at DEEPEST is refused and does not raise the recorded depth.
bool ClipBuilder::nestWithin(const ElementReader& r, int childDepth) {
    if (childDepth >= ClipDefinition::DEEPEST) {
        r.fail("clips nest deeper than " + std::to_string(ClipDefinition::DEEPEST) + " levels");
        return false;
    }
    clip_.depth = std::max(clip_.depth, childDepth + 1);
    return true;
}

// Builds the base look that element attributes may then override. Without a style only the size is
// set; with one, the child's name becomes the caption and buttons get a rectangle, other children
// an ellipse.
ArtDefinition ClipBuilder::hotspotArt(const ChildDefinition& child, bool isButton) const {
    ArtDefinition art;
    art.rect = {0, 0, child.rect.w, child.rect.h};
    if (!hotspotStyle_) return art;
    art.fill = isButton ? hotspotStyle_->buttonFill : hotspotStyle_->itemFill;
    art.stroke = isButton ? hotspotStyle_->buttonStroke : hotspotStyle_->itemStroke;
    art.shape = isButton ? "rect" : "ellipse";
    art.caption = child.name;
    art.captionColor = hotspotStyle_->labelColor;
    art.captionSize = hotspotStyle_->labelSize;
    return art;
}

void ClipBuilder::readClipChild(const ElementReader& r, ChildDefinition& child) {
    // A frames attribute turns the child into a class with inner elements, so this test has to
    // precede allowNoContent, which would reject them.
    if (r.has("frames")) {
        readNestedClip(r, child);
        return;
    }
    r.allowOnly({"name", "x", "y", "w", "h", "firstFrame", "lastFrame", "visible", "class", "fill",
                 "stroke", "shape", "caption", "captionColor", "captionSize"});
    r.allowNoContent();
    child.className = r.text("class");
    if (!child.className.empty()) {
        // The class draws the child; its own art would never be seen.
        if (hasArtAttributes(r))
            r.fail("a clip with a class is drawn by its class, not by art attributes");
        sizeFromClass(r, child);
        return;
    }
    child.art = hotspotArt(child, false);
    readArtAttributes(r, child.art);
}

// A clip child with frames of its own is a class defined in place, named owner.child.
void ClipBuilder::readNestedClip(const ElementReader& r, ChildDefinition& child) {
    r.allowOnly({"name", "x", "y", "w", "h", "firstFrame", "lastFrame", "visible", "frames", "fill",
                 "stroke", "shape", "caption", "captionColor", "captionSize"});
    ClipDefinition nested;
    // Names chain with each level: door inside room inside House becomes House.room.door.
    nested.className = clip_.className + "." + child.name;
    nested.frames.resize(static_cast<std::size_t>(readFrameCount(r)));
    nested.art = hotspotArt(child, false);
    readArtAttributes(r, nested.art);
    ElementReader owner(r.source(), r.node(), "clip " + nested.className, r.errors());
    ClipBuilder builder(nested, owner, context_, hotspotStyle_);
    builder.readAll();
    builder.finish();
    // Done only now, since reading the inner children may have raised nested.depth. The class is
    // registered even when the limit is exceeded, with the fault reported.
    nestWithin(r, nested.depth);
    child.className = nested.className;
    context_.addNestedClass(std::move(nested), owner);
}

// The look is layered from weakest to strongest: hotspot style, the class's colours and shape, the
// element's own attributes, then dir. The class's caption is not taken over.
void ClipBuilder::readButtonChild(const ElementReader& r, ChildDefinition& child) {
    r.allowOnly({"name", "x", "y", "w", "h", "firstFrame", "lastFrame", "visible", "class", "dir",
                 "fill", "stroke", "shape", "caption", "captionColor", "captionSize"});
    r.allowNoContent();
    child.className = r.text("class");
    // Size comes before art, because hotspotArt copies child.rect; in the other order a button
    // sized by its class would get an art rectangle of 0 by 0.
    const ClipDefinition* def = child.className.empty() ? nullptr : sizeFromClass(r, child);
    child.art = hotspotArt(child, true);
    if (def) {
        // A button's class gives the look shared by all its buttons (the navigation arrows).
        child.art.fill = def->art.fill;
        child.art.stroke = def->art.stroke;
        child.art.shape = def->art.shape;
        child.art.captionColor = def->art.captionColor;
        child.art.captionSize = def->art.captionSize;
    }
    readArtAttributes(r, child.art);
    if (r.has("dir")) {
        std::string dir = r.text("dir");
        if (dir == "left" || dir == "right" || dir == "up" || dir == "down") {
            // dir has the last word: with shape="rect" and dir="left" the shape ends as
            // arrow-left.
            child.art.shape = "arrow-" + dir;
        } else {
            r.fail("dir \"" + dir + "\" is not left, right, up or down");
        }
    }
}

void ClipBuilder::readTextChild(const ElementReader& r, ChildDefinition& child) const {
    r.allowOnly({"name", "x", "y", "w", "h", "firstFrame", "lastFrame", "visible", "text", "html",
                 "size", "color", "bold", "align", "wordWrap", "multiline"});
    r.allowNoContent();
    TextDefinition& t = child.text;
    t.text = r.text("text");
    t.html = r.boolean("html", false);
    t.size = r.number("size", t.size);
    t.color = r.color("color", t.color);
    t.bold = r.boolean("bold", false);
    t.align = r.text("align", t.align);
    t.wordWrap = r.boolean("wordWrap", false);
    t.multiline = r.boolean("multiline", false);
    if (t.align != "left" && t.align != "center" && t.align != "right") {
        r.fail("align \"" + t.align + "\" is not left, center or right");
    }
}

void ClipBuilder::finish() {
    // Aliases resolve in document order and join the labels at once, so one can point at an
    // earlier one. With start at frame 3, intro at start and then opening at intro both give 3;
    // with opening listed before intro, its target is reported as lacking.
    for (const Alias& alias : aliases_) {
        ElementReader r = owner_.at(alias.node);
        auto frame = clip_.frameOfLabel(alias.target);
        if (!frame) {
            r.fail("label " + alias.name + " is at label " + alias.target +
                   ", which the clip lacks");
            continue;
        }
        addLabel(r, alias.name, *frame);
    }
    // Cleared so that another finish() would not add the same names again and report them as given
    // twice.
    aliases_.clear();
    checkKeys();
    checkChildNames();
}

// Sorts indexes rather than keys, so that the nodes can be rearranged in the same order. The sort
// is stable: keys at frames 10, 1, 10 give the index order 1, 0, 2, and the later of the two at 10
// is blamed.
void ClipBuilder::checkKeys() {
    std::vector<std::size_t> order(clip_.artKeys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return clip_.artKeys[a].frame < clip_.artKeys[b].frame;
    });
    std::vector<ArtKey> keys;
    std::vector<pugi::xml_node> nodes;
    for (std::size_t i : order) {
        // After sorting, equal frames are neighbours, so comparing with the last key is enough. A
        // duplicate is reported but stays in the list.
        if (!keys.empty() && keys.back().frame == clip_.artKeys[i].frame) {
            owner_.at(keyNodes_[i]).fail("two keys at frame " + std::to_string(keys.back().frame));
        }
        keys.push_back(clip_.artKeys[i]);
        nodes.push_back(keyNodes_[i]);
    }
    clip_.artKeys = std::move(keys);
    keyNodes_ = std::move(nodes);
}

// Code finds children by name, so two of one name alive at once would make the look-up a guess.
void ClipBuilder::checkChildNames() {
    const auto& kids = clip_.children;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // The fault lands on the later child, and the break keeps it to one report however
            // many namesakes it meets.
            if (kids[i].name == kids[j].name && spansMeet(kids[i], kids[j], frameCount())) {
                owner_.at(childNodes_[i])
                    .fail("two children named " + kids[i].name + " exist on the same frames");
                break;
            }
        }
    }
}

}  // namespace engine
