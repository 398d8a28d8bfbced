#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class DisplayObject;
}

/// The least a frame tick of the display tree needs: the same objects as plain nodes, each
/// listener of the per-tick event as one function call, each playing clip as a frame counter.
class BareTree {
public:
    /// Mirrors the object and everything under it.
    explicit BareTree(const engine::DisplayObject& root);

    /// Every listener hears the tick, then every playing clip steps one frame.
    void tick();
    std::size_t size() const { return count_; }

private:
    struct Node {
        std::vector<std::unique_ptr<Node>> children;
        std::function<void()> onFrame;
        bool playing = false;
        int frame = 1;
        int frames = 1;
    };
    std::unique_ptr<Node> mirror(const engine::DisplayObject& object);
    void hear(Node& node);
    void step(Node& node);

    // Counted while the mirror is made, so declared before it.
    std::size_t count_ = 0;
    std::uint64_t heard_ = 0;
    std::unique_ptr<Node> root_;
};
