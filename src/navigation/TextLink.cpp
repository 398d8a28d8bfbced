/*
 * Makes a clip act as a text link in one of two ways: it creates its own clip and shows it as a
 * child, or it wraps a given clip, which stays with its parent, and repeats that clip's taps as
 * its own events. Pointer events lead to jump(), which changes the frame and writes the caption
 * again. Leaving the stage releases the link for good; its methods then find no clip and leave the
 * display alone.
 */
#include "navigation/TextLink.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/PointerEvent.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"

TextLink::TextLink(std::string id, std::shared_ptr<engine::Clip> clip) : id_(std::move(id)) {
    // Has to be read before the next statement moves from clip.
    wrapping_ = clip != nullptr;
    mainMovie_ = clip ? std::move(clip)
                      : engine::Clip::create(engine::Platform::get().assets(), "AssetTextLink");
    if (!mainMovie_) {
        engine::ContentFaults::report("asset library has no clip AssetTextLink");
        return;
    }
    if (wrapping_) {
        listenForPointer(*mainMovie_);
        listen(*mainMovie_, engine::PointerEvent::TAP, [this](engine::Event&) {
            engine::PointerEvent tap(engine::PointerEvent::TAP, {}, false);
            dispatchEvent(tap);
        });
        listen(*mainMovie_, engine::Event::REMOVED_FROM_STAGE,
               [this](engine::Event&) { release(); });
    } else {
        addChild(mainMovie_);
        setMouseChildren(false);
        setHandCursor(true);
        listen(*this, engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
            // The check on listenedOn_ keeps a second arrival on the stage from doubling the hover
            // handlers.
            if (!listenedOn_) listenForPointer(*this);
        });
    }
    mainMovie_->setMouseChildren(false);
    mainMovie_->setHandCursor(true);
    // Going through jump() would write linkLabel_ into the field before setLabel() has given it a
    // text.
    mainMovie_->gotoAndStop("UP");
}

TextLink::~TextLink() { release(); }

void TextLink::listen(engine::DisplayObject& on, std::string_view type, engine::Listener fn) {
    listeners_.emplace_back(on, type, std::move(fn));
}

void TextLink::listenForPointer(engine::DisplayObject& on) {
    listenedOn_ = &on;
    listen(on, engine::PointerEvent::OVER, [this](engine::Event&) { jump("OVER"); });
    listen(on, engine::PointerEvent::OUT, [this](engine::Event&) { jump("UP"); });
}

engine::TextField* TextLink::labelText() const {
    return mainMovie_ ? mainMovie_->childAs<engine::TextField>("labelText") : nullptr;
}

void TextLink::jump(const char* label) {
    if (!mainMovie_) return;
    mainMovie_->gotoAndStop(label);
    // Each frame of a link clip may hold its own field, so the caption is set after every jump.
    setLabel(linkLabel_);
}

void TextLink::setLabel(const std::string& text) {
    linkLabel_ = text;
    engine::TextField* field = labelText();
    if (!field) return;
    field->setText(text);
    field->setSize(field->textWidth() + 5, field->boxHeight());
    if (auto* hitbox = mainMovie_->childAs<engine::DisplayObject>("hitbox")) {
        float unscaled = hitbox->localBounds().w;
        // The scale comes from the unscaled width, so repeated calls do not add up: a field at x
        // 10 with text 140 wide over a hitbox 100 wide gives 1.5. A hitbox without width keeps its
        // scale, which avoids dividing by zero.
        if (unscaled > 0) hitbox->setScaleX((field->x() + field->textWidth()) / unscaled);
    }
}

void TextLink::disable() {
    if (!mainMovie_) return;
    mainMovie_->setMouseEnabled(false);
    // A link of its own takes the taps itself, so it goes dead too.
    if (!wrapping_) setMouseEnabled(false);
    jump("DISABLE");
}

void TextLink::enable() {
    if (!mainMovie_) return;
    mainMovie_->setMouseEnabled(true);
    if (!wrapping_) setMouseEnabled(true);
    jump("UP");
}

float TextLink::cWidth() const {
    engine::TextField* field = labelText();
    return field ? field->x() + field->boxWidth() : 0;
}

void TextLink::onRemovedFromStage() { release(); }

void TextLink::release() {
    if (!mainMovie_) return;
    listeners_.clear();
    listenedOn_ = nullptr;
    // Emptying the member first makes a release() re-entered during removeChild() return at once,
    // while the local pointer keeps the clip alive to the end.
    auto clip = std::move(mainMovie_);
    if (clip->parent() == this) removeChild(clip.get());
    id_.clear();
}
