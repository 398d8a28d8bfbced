#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Subscription.h"
#include "engine/timeline/Clip.h"

namespace engine {
class TextField;
}

/// The text button of every menu entry and link: a link clip with the frames "UP", "OVER" and
/// "DISABLE", a text field "labelText" and a hit area "hitbox". Either it makes its own clip and
/// sits on the stage itself, or it wraps a link clip placed in a scene's clip and re-sends that
/// clip's taps as its own (the wrapper itself is then never on the stage).
class TextLink : public engine::Container {
public:
    explicit TextLink(std::string id = "", std::shared_ptr<engine::Clip> clip = nullptr);
    ~TextLink() override;

    const std::string& id() const { return id_; }
    const std::string& linkLabel() const { return linkLabel_; }
    engine::Clip* mainMovie() const { return mainMovie_.get(); }

    void setLabel(const std::string& text);
    void disable();
    void enable();
    /// The caption's right edge: the field's x plus its width.
    float cWidth() const;

protected:
    void onRemovedFromStage() override;

private:
    void listenForPointer(engine::DisplayObject& on);
    void listen(engine::DisplayObject& on, std::string_view type, engine::Listener fn);
    void jump(const char* label);
    void release();
    engine::TextField* labelText() const;

    std::string id_;
    std::string linkLabel_;
    std::shared_ptr<engine::Clip> mainMovie_;
    bool wrapping_ = false;
    engine::DisplayObject* listenedOn_ = nullptr;
    std::vector<engine::Subscription> listeners_;
};
