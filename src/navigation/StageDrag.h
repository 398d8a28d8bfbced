#pragma once

#include <functional>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Subscription.h"

/// Presses, moves and releases heard anywhere on the application (through StagePointer) while
/// listening: what the carousel and the book reader drag with on a touch screen. Dropped by
/// drop() or when destroyed.
class StageDrag {
public:
    StageDrag() = default;
    StageDrag(const StageDrag&) = delete;
    StageDrag& operator=(const StageDrag&) = delete;
    ~StageDrag() = default;

    /// Starts listening; already listening, it keeps its first handlers.
    void listen(std::function<void()> pressed, std::function<void()> moved, std::function<void()> released);
    void drop();
    bool listening() const { return !listeners_.empty(); }

private:
    std::vector<engine::Subscription> listeners_;
};
