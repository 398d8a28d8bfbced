#pragma once

#include <memory>
#include <string>

#include "FadeSprite.h"
#include "engine/timeline/Clip.h"

class TextLink;
namespace engine {
class TextField;
}

/// The prompt over the carousel while the player picks the second item of a combination or the
/// item to burn: a title saying what to pick and a back link in the top right corner, which sends
/// "close". Its origin is the top centre of the stage.
class ComplexMenu : public FadeSprite {
public:
    ComplexMenu(std::string id, std::string state);

    const std::string& itemId() const { return id_; }
    const std::string& state() const { return state_; }
    TextLink* backLink() const { return backLink_.get(); }
    /// The prompt's text field, or null.
    engine::TextField* promptText() const;

protected:
    void deactivate() override;

private:
    void build();

    std::string id_;
    std::string state_;
    std::shared_ptr<engine::Clip> title_;
    std::shared_ptr<TextLink> backLink_;
};
