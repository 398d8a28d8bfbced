/*
 * Copies a display tree into plain nodes once, in the constructor, so that tick() walks only the
 * copy, which does not follow later changes to the original.
 */
#include "BareTree.h"

#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/timeline/Clip.h"

BareTree::BareTree(const engine::DisplayObject& root) : root_(mirror(root)) {}

std::unique_ptr<BareTree::Node> BareTree::mirror(const engine::DisplayObject& object) {
    auto node = std::make_unique<Node>();
    ++count_;
    if (object.hasEventListener(engine::Event::ENTER_FRAME)) node->onFrame = [this] { ++heard_; };
    if (auto* clip = dynamic_cast<const engine::Clip*>(&object)) {
        node->playing = clip->isPlaying();
        node->frames = clip->totalFrames();
    }
    if (auto* c = dynamic_cast<const engine::Container*>(&object)) {
        for (const auto& child : c->children()) node->children.push_back(mirror(*child));
    }
    return node;
}

void BareTree::tick() {
    hear(*root_);
    step(*root_);
}

void BareTree::hear(Node& node) {
    if (node.onFrame) node.onFrame();
    for (auto& child : node.children) hear(*child);
}

void BareTree::step(Node& node) {
    // Frames count from 1 and wrap: with 3 frames, 1 % 3 + 1 is 2, and 3 % 3 + 1 is 1 again.
    if (node.playing) node.frame = node.frame % node.frames + 1;
    for (auto& child : node.children) step(*child);
}
