/*
 * Runs a frame timeline in which arrive() is the one path onto a frame, shared by the constructor,
 * the jumps and the per-tick step. It first brings span children and art keys in line with the
 * frame, then applies the frame's stop, and sends cues last, so their listeners find the frame
 * complete. As a listener may jump the clip from inside arrive(), a counter of arrivals tells the
 * outer call that its frame is over. The definition is shared and read-only, while caption, fill
 * and child instances belong to each clip.
 */
#include "engine/timeline/Clip.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/AssetLibrary.h"
#include "engine/widgets/Button.h"
#include "engine/core/Shape.h"
#include "engine/core/Stage.h"
#include "engine/widgets/TextField.h"

namespace engine {

std::shared_ptr<Clip> Clip::create(const AssetLibrary& library, std::string_view className) {
    auto definition = library.find(className);
    if (!definition) return nullptr;
    return std::make_shared<Clip>(std::move(definition), &library);
}

namespace {

// A timeline needs at least one frame; a description without any stands still on one.
std::shared_ptr<const ClipDefinition> withFrames(std::shared_ptr<const ClipDefinition> d) {
    // The description is const and may be shared, so the missing frame is added to a copy. With at
    // least one frame, frames[frame - 1] holds for a clamped frame number.
    if (d && d->frameCount() > 0) return d;
    auto fixed = d ? std::make_shared<ClipDefinition>(*d) : std::make_shared<ClipDefinition>();
    fixed->frames.resize(1);
    return fixed;
}

}  // namespace

// The span records are sized before arrive(1), which indexes them, and start inactive, so that
// call creates the children of frame 1. The library is kept as a bare pointer for later
// makeChild() calls and must outlive the clip.
Clip::Clip(std::shared_ptr<const ClipDefinition> definition, const AssetLibrary* library)
    : definition_(withFrames(std::move(definition))), library_(library) {
    setClassName(definition_->className);
    fill_ = definition_->art.fill;
    caption_ = definition_->art.caption;
    spanActive_.assign(definition_->children.size(), 0);
    spanInstances_.resize(definition_->children.size());
    // Nobody can listen yet, so frame 1's cues go unheard, as they would in the editor.
    arrive(1, false);
}

bool Clip::hasLabel(std::string_view label) const { return frameOf(label) > 0; }

// Returns 0 for an unknown label, which cannot be mistaken for a frame because frames count from
// 1.
int Clip::frameOf(std::string_view label) const {
    auto it = definition_->labels.find(std::string(label));
    return it == definition_->labels.end() ? 0 : it->second;
}

std::string Clip::currentLabel() const {
    std::string best;
    int bestFrame = 0;
    for (const auto& [name, frame] : definition_->labels) {
        // With labels on frames 1, 10 and 20, frame 12 yields the one on 10.
        if (frame <= frame_ && frame > bestFrame) best = name, bestFrame = frame;
    }
    return best;
}

void Clip::play() { playing_ = true; }
void Clip::stop() { playing_ = false; }

// With 20 frames, 0 is clamped to 1 and 99 to 20. playing_ is set before arriving, so a stop on
// the target frame still wins.
void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    arrive(std::clamp(frame, 1, totalFrames()), true);
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    arrive(std::clamp(frame, 1, totalFrames()), true);
}

void Clip::gotoAndPlay(std::string_view label) {
    int frame = frameOf(label);
    // An unknown label leaves both the frame and the playing state as they were.
    if (frame == 0) {
        std::fprintf(stderr, "clip %s has no label %.*s\n", className().c_str(),
                     static_cast<int>(label.size()), label.data());
        return;
    }
    gotoAndPlay(frame);
}

void Clip::gotoAndStop(std::string_view label) {
    int frame = frameOf(label);
    if (frame == 0) {
        std::fprintf(stderr, "clip %s has no label %.*s\n", className().c_str(),
                     static_cast<int>(label.size()), label.data());
        return;
    }
    gotoAndStop(frame);
}

void Clip::advanceTimeline(std::uint64_t tick) {
    if (!playing_ || totalFrames() <= 1) return;
    if (arrivalTick_ == tick) return;  // jumped during this tick: hold the frame it reached
    int next = frame_ >= totalFrames() ? 1 : frame_ + 1;
    // arrive() records the tick only when the clip is on a stage, so it is also set here.
    arrivalTick_ = tick;
    // A cue's listener may drop the last other reference to the clip.
    auto keep = shared_from_this();
    arrive(next, true);
}

void Clip::arrive(int frame, bool sendCues) {
    frame_ = frame;
    // The frame number could not serve here: a listener may jump to this same frame, and the inner
    // call has then already sent its cues.
    const std::uint64_t arrival = ++arrivals_;
    if (Stage* s = stage()) arrivalTick_ = s->tickCount();
    updateSpans(frame);
    applyArtKeys(frame);
    const FrameDefinition& f = definition_->frames[static_cast<std::size_t>(frame - 1)];
    if (f.stop) playing_ = false;
    if (!sendCues || f.cues.empty()) return;
    // Keeps the clip, and with it the definition that f refers into, alive through the dispatches.
    // lock() gives null where shared_from_this() would throw for a clip no shared_ptr owns.
    auto self = weak_from_this().lock();
    const bool wasOnStage = onStage();
    for (const std::string& cue : f.cues) {
        dispatch(cue);
        // A listener jumped the clip or took it off: the frame it left has nothing more to say.
        if (arrivals_ != arrival || (wasOnStage && !onStage())) return;
    }
}

// Both ends belong to the span, and a lastFrame of 0 runs to the end: firstFrame 5 on a 20-frame
// clip then covers 5 to 20.
bool Clip::inSpan(const ChildDefinition& child, int frame) const {
    int last = child.lastFrame == 0 ? totalFrames() : child.lastFrame;
    return frame >= child.firstFrame && frame <= last;
}

// Acts only on spans being entered or left, so a child whose span holds both the old and the new
// frame stays the same object and keeps its state. Instances are remembered weakly: one that other
// code removed and released is not made again until its span is left and entered anew.
void Clip::updateSpans(int frame) {
    const auto& kids = definition_->children;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        bool inside = inSpan(kids[i], frame);
        if (inside == static_cast<bool>(spanActive_[i])) continue;
        spanActive_[i] = inside;
        if (inside) {
            auto child = makeChild(kids[i]);
            spanInstances_[i] = child;
            addChildAt(std::move(child), insertionIndex(i));
        } else if (auto old = spanInstances_[i].lock()) {
            removeChild(old.get());
            spanInstances_[i].reset();
        }
    }
}

// Children keep the order of their descriptions, whatever the code added in between.
std::size_t Clip::insertionIndex(std::size_t definitionIndex) const {
    // Looks back for the nearest earlier description whose instance is still a child. If that one
    // sits at index 4, the new child goes to 5; with none found it goes to the bottom.
    for (std::size_t j = definitionIndex; j-- > 0;) {
        if (auto before = spanInstances_[j].lock()) {
            int at = childIndex(before.get());
            if (at >= 0) return static_cast<std::size_t>(at) + 1;
        }
    }
    return 0;
}

std::shared_ptr<DisplayObject> Clip::makeChild(const ChildDefinition& child) const {
    std::shared_ptr<DisplayObject> object;
    switch (child.kind) {
        case ChildKind::Clip: {
            if (!child.className.empty() && library_)
                object = Clip::create(*library_, child.className);
            // Without a class name, a library or a matching class, the child becomes a one-frame
            // clip drawn from its own art, sized by the child's rectangle if the art has no area.
            // The rectangle starts at 0,0 because its x and y become the position below.
            if (!object) {
                auto plain = std::make_shared<ClipDefinition>();
                plain->className = child.className;
                plain->frames.resize(1);
                plain->art = child.art;
                if (plain->art.rect.empty()) plain->art.rect = {0, 0, child.rect.w, child.rect.h};
                object = std::make_shared<Clip>(std::move(plain), library_);
            }
            break;
        }
        case ChildKind::Button:
            object = std::make_shared<Button>(child);
            break;
        case ChildKind::Text:
            object = TextField::fromDefinition(child);
            break;
        case ChildKind::Shape: {
            Rect r =
                child.art.rect.empty() ? Rect{0, 0, child.rect.w, child.rect.h} : child.art.rect;
            object = std::make_shared<Shape>(r, child.art.fill);
            break;
        }
    }
    object->setName(child.name);
    object->setPosition(child.rect.x, child.rect.y);
    object->setVisible(child.visible);
    return object;
}

namespace {

// Interpolates one optional property between the keys that set it, passing over keys that don't.
// Keys must be in ascending frame order. With alpha 1 on frame 5 and 0 on frame 15, frame 10 gives
// t = 5/10 and alpha 0.5. Before the first such key there is no value and the caller's default
// applies; after the last, its value holds.
template <typename Get>
std::optional<float> glide(const std::vector<ArtKey>& keys, int frame, Get get) {
    const ArtKey* before = nullptr;
    const ArtKey* after = nullptr;
    for (const ArtKey& k : keys) {
        if (!get(k)) continue;
        if (k.frame <= frame) {
            before = &k;
        } else {
            after = &k;
            break;
        }
    }
    if (!before) return std::nullopt;
    float v0 = *get(*before);
    if (!after) return v0;
    float t = static_cast<float>(frame - before->frame) /
              static_cast<float>(after->frame - before->frame);
    return v0 + (*get(*after) - v0) * t;
}

}  // namespace

void Clip::applyArtKeys(int frame) {
    const auto& keys = definition_->artKeys;
    if (keys.empty()) return;
    float alpha = glide(keys, frame, [](const ArtKey& k) { return k.alpha; }).value_or(1.0f);
    float dx = glide(keys, frame, [](const ArtKey& k) { return k.dx; }).value_or(0.0f);
    float dy = glide(keys, frame, [](const ArtKey& k) { return k.dy; }).value_or(0.0f);
    setTimelineOffset(dx, dy, alpha);
    // Caption and fill step instead of gliding. They are rebuilt from the base art on each
    // arrival, so a jump backwards also undoes later keys.
    caption_ = definition_->art.caption;
    fill_ = definition_->art.fill;
    for (const ArtKey& k : keys) {
        if (k.frame > frame) break;
        if (k.caption) caption_ = *k.caption;
        if (k.fill) fill_ = *k.fill;
    }
    if (captionOverride_) caption_ = *captionOverride_;
}

// The override is stored apart from caption_ because applyArtKeys() rewrites caption_ on each
// arrival and then needs the chosen text again.
void Clip::setCaption(std::string caption) {
    captionOverride_ = caption;
    caption_ = std::move(caption);
}

Rect Clip::ownBounds() const { return definition_->art.rect; }

void Clip::paint(Painter& painter, const Transform& transform) const {
    const auto& images = definition_->frameImages;
    const std::string* image = nullptr;
    // The image list may be shorter than the timeline; a frame past its end, or with an empty
    // entry, passes a null image.
    if (static_cast<std::size_t>(frame_) <= images.size() && !images[frame_ - 1].empty()) {
        image = &images[frame_ - 1];
    }
    art_.draw(painter, transform, definition_->art, caption_, fill_, image);
}

}  // namespace engine
