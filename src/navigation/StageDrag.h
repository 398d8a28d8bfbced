#pragma once

#include <functional>
#include <vector>

#include "engine/core/EventDispatcher.h"

/// Presses, moves and releases heard anywhere on the application (through StagePointer) while
/// listening: what the carousel and the book reader drag with on a touch screen. Dropped by
/// drop() or when destroyed.
class StageDrag {
public:
    StageDrag() = default;
    StageDrag(const StageDrag&) = delete;
    StageDrag& operator=(const StageDrag&) = delete;
    ~StageDrag() { drop(); }

    /// Starts listening; already listening, it keeps its first handlers.
    void listen(std::function<void()> pressed, std::function<void()> moved, std::function<void()> released);
    void drop();
    bool listening() const { return !ids_.empty(); }

private:
    std::vector<engine::ListenerId> ids_;
};
