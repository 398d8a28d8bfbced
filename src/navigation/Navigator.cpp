/*
 * Builds the display of one item: picks the picture class from the id, centres the picture over a
 * transparent rectangle and sets the digits on the name card. The constructor does all of this
 * once. When the picture is absent it reports that and returns before adding children, so a later
 * flip does nothing.
 */
#include "navigation/Navigator.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "managers/GameStatus.h"
#include "managers/TextContentManager.h"

namespace {
constexpr std::string_view NAME_CARD = "name_card";
constexpr int CARD_DIGITS = 6;
}  // namespace

std::string Navigator::pictureClass(std::string_view id) {
    return std::string(id.find('^') == std::string_view::npos ? id : MIXTURE_PICTURE);
}

Navigator::Navigator(std::string id) : id_(std::move(id)) {
    setName(id_);
    std::string className = pictureClass(id_);
    picture_ = engine::Clip::create(engine::Platform::get().assets(), className);
    if (!picture_) {
        engine::ContentFaults::report("asset library has no item picture " + className);
        return;
    }
    picture_->gotoAndStop(1);
    // Until real artwork exists, the placeholder shows the item's name in the player's language.
    picture_->setCaption(TextContentManager::getInstance().getItemName(id_));
    engine::Rect b = picture_->localBounds();
    // Local bounds need not start at the origin: with x 10 and width 40 the picture moves to -30
    // and covers -20 to 20, the same span as the hit rectangle.
    picture_->setPosition(-(b.x + b.w / 2), -(b.y + b.h / 2));
    // The whole rectangle takes taps, not only the drawn parts of the picture.
    hitArea_ = std::make_shared<engine::Shape>(engine::Rect{-b.w / 2, -b.h / 2, b.w, b.h},
                                               engine::Color{0, 0, 0, 0});
    addChild(hitArea_);
    addChild(picture_);
    setMouseChildren(false);
    setHandCursor(true);
    if (id_ == NAME_CARD) showCardCode();
}

void Navigator::showCardCode() {
    auto* back = picture_->childAs<engine::Clip>("back");
    std::string code = GameStatus::getInstance().text("pswdOnCard");
    for (int i = 0; i < CARD_DIGITS; ++i) {
        auto* digit = back ? back->childAs<engine::Clip>("d" + std::to_string(i)) : nullptr;
        if (!digit) {
            engine::ContentFaults::report("name_card has no digit clip back/d" + std::to_string(i));
            continue;
        }
        char c = i < static_cast<int>(code.size()) ? code[static_cast<std::size_t>(i)] : '0';
        // Frames count from 1, so '7' goes to frame 8. Places beyond the end of a short code and
        // characters that are not digits land on frame 1, like '0'.
        digit->gotoAndStop(c >= '0' && c <= '9' ? c - '0' + 1 : 1);
    }
}

void Navigator::doAction(std::string_view action) {
    if (action != "flip" || !picture_) return;
    // The flag turns over with each flip, so successive calls play SIDE1, SIDE2, SIDE1.
    picture_->gotoAndPlay(flipped_ ? "SIDE2" : "SIDE1");
    flipped_ = !flipped_;
}
