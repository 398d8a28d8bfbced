/*
 * Tracks the pointer through listeners the button puts on itself and turns the two resulting flags
 * into a fill colour when painted.
 */
#include "engine/widgets/Button.h"

#include <algorithm>

#include "engine/core/PointerEvent.h"

namespace engine {

namespace {

// The sum is made in int and capped before narrowing, so 200 + 70 gives 255 instead of wrapping to
// 14. Alpha is kept.
Color brighter(Color c, int amount) {
    auto up = [amount](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::min(255, v + amount));
    };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

}  // namespace

Button::Button(const ChildDefinition& definition)
    : Button(Rect{0, 0, definition.rect.w, definition.rect.h}, definition.art) {
    setClassName(definition.className);
}

Button::Button(Rect area, ArtDefinition art) : area_(area), art_(std::move(art)) {
    if (art_.rect.empty()) art_.rect = area_;
    setHandCursor(true);
    trackPointer();
}

void Button::trackPointer() {
    addEventListener(PointerEvent::OVER, [this](Event&) { over_ = true; });
    // Leaving also ends the pressed look, so coming back with the button still held shows only the
    // hover shade.
    addEventListener(PointerEvent::OUT, [this](Event&) { over_ = down_ = false; });
    addEventListener(PointerEvent::DOWN, [this](Event&) { down_ = true; });
    addEventListener(PointerEvent::UP, [this](Event&) { down_ = false; });
}

void Button::paint(Painter& painter, const Transform& transform) const {
    Color fill = down_ ? brighter(art_.fill, 70) : over_ ? brighter(art_.fill, 35) : art_.fill;
    placeholder_.draw(painter, transform, art_, art_.caption, fill, nullptr);
}

}  // namespace engine
