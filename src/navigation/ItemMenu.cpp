/*
 * Turns an item's entry into a column of text links and reports a tap as an event carrying the
 * action's name, leaving the action to the listener. create() appends to the links already there,
 * so it is meant to run once per menu; deactivate() empties the column.
 */
#include "navigation/ItemMenu.h"

#include "engine/core/PointerEvent.h"
#include "events/CorvaneEvent.h"
#include "managers/TextContentManager.h"
#include "navigation/TextLink.h"

namespace {
constexpr std::string_view BACK = "back";
constexpr const char* MIXTURE_ENTRY = "combine";
}  // namespace

void ItemMenu::create(const std::string& id) {
    setName("itemMenu");
    TextContentManager& texts = TextContentManager::getInstance();
    // Ids with a '^' share the single entry "combine" instead of being looked up by their own id.
    bool mixture = id.find('^') != std::string::npos;
    pugi::xml_node entry = texts.xmllist().child("items").child(mixture ? MIXTURE_ENTRY : id.c_str());
    for (std::string_view action : ACTIONS) {
        std::string name(action);
        // A missing entry or attribute reads as an empty string in pugixml, so an unknown item is
        // offered just "back".
        if (action != BACK && std::string_view(entry.attribute(name.c_str()).value()) != "true")
            continue;
        auto link = std::make_shared<TextLink>(name);
        link->setName(name);
        link->setLabel(texts.getLabel(name));
        // Measured before the new link is added, so the height is that of the links above: links
        // 20 high land at 0, 40 and 80.
        link->setY(links_.empty() ? 0 : localBounds().h + LINK_GAP);
        link->addEventListener(engine::PointerEvent::TAP, [this, name](engine::Event&) {
            // The action may make the carousel remove this menu, so it is held until the dispatch
            // returns.
            auto self = shared_from_this();
            CorvaneEvent click(CorvaneEvent::ITEM_MENU_CLICK, name);
            dispatchEvent(click);
        });
        addChild(link);
        links_.push_back(std::move(link));
    }
}

std::vector<std::string> ItemMenu::actions() const {
    std::vector<std::string> names;
    for (const auto& link : links_) names.push_back(link->name());
    return names;
}

void ItemMenu::deactivate() {
    for (const auto& link : links_) link->removeEventListeners(engine::PointerEvent::TAP);
    links_.clear();
    removeChildren();
    TextContentManager::getInstance().updatePlaneSubtitle();
}
