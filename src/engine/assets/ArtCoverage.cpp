/*
 * Walks a library class by class and files each part that draws something under drawn or
 * placeholders. A class's own layer and its self-drawn children are judged separately, so one
 * class can add several names. Both lists are sorted at the end, and figure() works from their
 * sizes.
 */
#include "engine/assets/ArtCoverage.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

bool drawsSomething(const ArtDefinition& art, const std::vector<ArtKey>& keys = {}) {
    if (art.rect.empty()) return false;
    if (!art.fill.transparent() || !art.stroke.transparent() || !art.caption.empty()) return true;
    return std::any_of(keys.begin(), keys.end(), [](const ArtKey& k) {
        // A layer that starts transparent still counts if a key gives it a fill or caption.
        return (k.fill && !k.fill->transparent()) || (k.caption && !k.caption->empty());
    });
}

bool everyFrameHasAPicture(const ClipDefinition& clip) {
    const auto& images = clip.frameImages;
    // The size test matters: with no pictures attached the list can be empty, and none_of alone
    // would then be true.
    return images.size() == clip.frames.size() &&
           std::none_of(images.begin(), images.end(), [](const auto& i) { return i.empty(); });
}

bool drawnByOwnArt(const ChildDefinition& child) {
    return child.kind == ChildKind::Button || child.kind == ChildKind::Shape ||
           (child.kind == ChildKind::Clip && child.className.empty());
}

}  // namespace

ArtCoverage ArtCoverage::of(const AssetLibrary& library) {
    ArtCoverage coverage;
    auto count = [&](const std::string& name, bool pictured) {
        (pictured ? coverage.drawn : coverage.placeholders).push_back(name);
    };
    for (const std::string& name : library.classNames()) {
        const ClipDefinition& clip = *library.find(name);
        if (drawsSomething(clip.art, clip.artKeys)) count(name, everyFrameHasAPicture(clip));
        std::set<std::string> seen;
        for (const ChildDefinition& child : clip.children) {
            if (!drawnByOwnArt(child) || !drawsSomething(child.art)) continue;
            // Checked after the drawing test, so a span that draws nothing cannot use up the name.
            if (!seen.insert(child.name).second) continue;
            count(name + "." + child.name, !child.art.image.empty());
        }
    }
    std::sort(coverage.drawn.begin(), coverage.drawn.end());
    std::sort(coverage.placeholders.begin(), coverage.placeholders.end());
    return coverage;
}

std::string ArtCoverage::figure() const {
    return "art for " + std::to_string(drawn.size()) + " of " + std::to_string(total());
}

}  // namespace engine
