#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FadeSprite.h"

class TextLink;

/// The column of actions offered for the item in view, in a fixed order: each action whose flag
/// the item's entry sets to "true", and always "back". A tap sends "ITEM_MENU_CLICK" with the
/// action's name; the carousel carries it out. Taken off the display, it clears the subtitle.
class ItemMenu : public FadeSprite {
public:
    static constexpr std::array<std::string_view, 8> ACTIONS = {
        "use", "combine", "read", "abandon", "burn", "flip", "open", "back"};
    /// From the top of one link to the top of the next: the link's height plus this.
    static constexpr float LINK_GAP = 20;

    void create(const std::string& id);
    /// The actions offered, top to bottom.
    std::vector<std::string> actions() const;

protected:
    void deactivate() override;

private:
    std::vector<std::shared_ptr<TextLink>> links_;
};
