/*
 * Puts up a title and a back link when it is added to the stage and takes both down in
 * deactivate(). The state given at construction decides only the wording; which item is picked is
 * settled by the icon taps in Navigation. Closing is left to whoever listens for CLOSE.
 */
#include "navigation/ComplexMenu.h"

#include "constants/Game.h"
#include "constants/ItemViewType.h"
#include "engine/core/PointerEvent.h"
#include "engine/widgets/TextField.h"
#include "managers/TextContentManager.h"
#include "navigation/TextLink.h"
#include "navigation/TitleText.h"

namespace {
constexpr float TITLE_TOP = 10;
constexpr float LINK_Y = 15;
constexpr float LINK_RIGHT_INSET = 20;
}  // namespace

ComplexMenu::ComplexMenu(std::string id, std::string state)
    : id_(std::move(id)), state_(std::move(state)) {
    setName("prompt");
    addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        // An existing title means the prompt is already built, so being added again does not
        // double it.
        if (!title_) build();
    });
}

void ComplexMenu::build() {
    TextContentManager& texts = TextContentManager::getInstance();
    std::string key = state_ == ItemViewType::READY_BURN ? "select_burn" : "select_combine";
    title_ = TitleText::create(texts.getDiaSubtitle(key));
    if (title_) {
        // A title centred on its own origin gets its top edge at TITLE_TOP: one 30 high goes to y
        // 25.
        title_->setY(TITLE_TOP + title_->localBounds().h / 2);
        addChild(title_);
    }
    backLink_ = std::make_shared<TextLink>("back");
    backLink_->setName("back");
    backLink_->setLabel(texts.getLabel("back"));
    // x counts from the middle of the stage, so on a stage 600 wide a link 50 wide goes to 300 -
    // 20 - 50 = 230.
    backLink_->setPosition(Game::STAGE_WIDTH / 2 - LINK_RIGHT_INSET - backLink_->cWidth(), LINK_Y);
    backLink_->addEventListener(engine::PointerEvent::TAP,
                                [this](engine::Event&) {
        // Navigation drops its pointer to the prompt while handling CLOSE; self keeps the prompt
        // alive until then.
        auto self = shared_from_this();
        dispatch(engine::Event::CLOSE);
    });
    addChild(backLink_);
}

engine::TextField* ComplexMenu::promptText() const { return TitleText::field(title_.get()); }

void ComplexMenu::deactivate() {
    if (backLink_) backLink_->removeEventListeners(engine::PointerEvent::TAP);
    removeChildren();
    backLink_.reset();
    title_.reset();
}
