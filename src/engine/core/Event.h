#pragma once

#include <string>
#include <string_view>

namespace engine {

class EventDispatcher;

/// A notice delivered to listeners. Pointer events bubble from their target up through its
/// ancestors; every other event stays at its target. Subclasses carry payloads.
class Event {
public:
    // Display-tree events; names are stable because listeners register by them.
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CHANGE = "change";

    explicit Event(std::string type, bool bubbles = false)
        : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }

    /// The object the event was sent to, and the one whose listener runs now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    /// Stops the event from reaching ancestors after the current object's listeners.
    void stopPropagation() { stopped_ = true; }
    bool propagationStopped() const { return stopped_; }
    /// Also skips the remaining listeners of the current object.
    void stopImmediatePropagation() { stopped_ = immediate_ = true; }
    bool immediateStopped() const { return immediate_; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;
    std::string type_;
    bool bubbles_;
    bool stopped_ = false;
    bool immediate_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace engine
