/*
 * Keeps the items and statuses the player has and runs the bar and panel that show them. The panel
 * goes from Closed through Opening, Open and Closing back to Closed, and each step checks the
 * state first, so repeated taps and late events do nothing. The opening and closing animations
 * report their end by events, and the carousel exists only while the panel is Open. A confirmation
 * carries its action into a dialog, and a scene change asked for while the panel is open waits
 * until it has closed. initStage() has to come before create(), which builds nothing without a
 * stage.
 */
#include "managers/ItemManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ConfirmPanel.h"
#include "Scene.h"
#include "constants/Game.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/PointerEvent.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "events/CorvaneEvent.h"
#include "managers/ItemUseManager.h"
#include "managers/SceneManager.h"
#include "managers/StatusBar.h"
#include "managers/TextContentManager.h"
#include "navigation/Navigation.h"
#include "scenes/LoadScene.h"
#include "utils/SoundManager.h"

namespace {

constexpr float QUIT_BUTTON_INSET = 10;

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, so the character passes through
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The type is empty for a mixture, and also for an id without an entry or type attribute, so two
// mixtures count as the same type in combine().
std::string itemType(std::string_view id) {
    if (id.find('^') != std::string_view::npos) return "";
    pugi::xml_node entry =
        TextContentManager::getInstance().xmllist().child("items").child(std::string(id).c_str());
    return entry.attribute("type").value();
}

void replaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search goes on behind the inserted text, so a name that itself contains the placeholder
    // cannot keep the loop running.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A missing clip is reported and comes back as null, and the callers carry on without that part.
std::shared_ptr<engine::Clip> libraryClip(const char* className) {
    auto clip = engine::Clip::create(engine::Platform::get().assets(), className);
    if (!clip) engine::ContentFaults::report(std::string("asset library has no clip ") + className);
    return clip;
}

}  // namespace

ItemManager& ItemManager::getInstance() { return SingleInstance<ItemManager>::get(); }

void ItemManager::reset() {
    std::fputs("item manager. reset!\n", stderr);
    SingleInstance<ItemManager>::drop();
}

ItemManager::~ItemManager() {
    remove();
    // The close listener captures this manager, so it must not stay on a dialog that outlives it.
    if (confirmPanel_) confirmPanel_->removeEventListener(confirmCloseListener_);
}

// ---- The lists ----

bool ItemManager::hasItem(std::string_view id) const {
    return std::find(itemList_.begin(), itemList_.end(), id) != itemList_.end();
}

void ItemManager::newItem(std::string_view id) {
    // An item is held at most once; a second one only brings up the subtitle.
    if (hasItem(id)) {
        TextContentManager::getInstance().updateDiaSubtitle("item_exist");
        return;
    }
    // A mixture uses up its parts: "a^b" takes "a" and "b" off the list before it goes in.
    if (std::size_t hat = id.find('^'); hat != std::string_view::npos) {
        removeItem(id.substr(0, hat));
        removeItem(id.substr(hat + 1));
    }
    // New items go to the front, so the list runs from newest to oldest.
    itemList_.insert(itemList_.begin(), std::string(id));
    newItemId_ = std::string(id);
    if (panel_ == Panel::Closed) {
        expand();
    } else if (panel_ == Panel::Open) {
        // The carousel gets the newest id only when it is made, so an open one is replaced.
        discardNavigation();
        buildNavigation();
    }
    // While the panel opens, the carousel built at its end presents the newest item.
}

void ItemManager::removeItem(std::string_view id) {
    // Takes out one entry and ignores an id that is not held. Only the list changes; the carousel
    // is left to the caller.
    auto it = std::find(itemList_.begin(), itemList_.end(), id);
    if (it != itemList_.end()) itemList_.erase(it);
}

void ItemManager::addStatus(std::string_view id) {
    // Unlike items, a status may be listed twice, and removeStatus() takes off one entry at a
    // time.
    statusList_.emplace_back(id);
    rebuildStatusBar();
}

void ItemManager::removeStatus(std::string_view id) {
    auto it = std::find(statusList_.begin(), statusList_.end(), id);
    if (it == statusList_.end()) return;
    statusList_.erase(it);
    rebuildStatusBar();
}

std::string ItemManager::mixtureId(std::string_view a, std::string_view b) {
    // Sorting without regard to case gives one id for both orders: "Key" with "coat" and "coat"
    // with "Key" both make "coat^Key".
    if (lower(b) < lower(a)) std::swap(a, b);
    return std::string(a) + "^" + std::string(b);
}

engine::Container* ItemManager::statusBar() const {
    return statusBar_.get();
}

// ---- The item stage ----

void ItemManager::initStage(engine::Container& layer) { itemStage_ = layer.sharedAs<engine::Container>(); }

void ItemManager::lock() {
    // The stage is held weakly, so once it is gone this does nothing.
    if (auto stage = itemStage_.lock()) {
        stage->setMouseEnabled(false);
        stage->setMouseChildren(false);
    }
}

void ItemManager::unlock() {
    if (auto stage = itemStage_.lock()) {
        stage->setMouseEnabled(true);
        stage->setMouseChildren(true);
    }
}

void ItemManager::create() {
    unlock();
    // Further calls only unlock the stage; the bar is built again only after remove() has cleared
    // it.
    if (!itemClip_) buildBar();
}

void ItemManager::buildBar() {
    auto stage = itemStage_.lock();
    if (!stage) return;
    itemClip_ = std::make_shared<engine::Container>();
    itemClip_->setName("itemClip");
    itemButton_ = libraryClip("AssetItemButton");
    if (itemButton_) {
        itemButton_->setName("itemButton");
        engine::Rect b = itemButton_->localBounds();
        // Subtracting the bounds' own offset puts the visible edges, not the clip's origin, in the
        // lower left corner. With b.y = -30 and b.h = 60 the origin lies 30 above the stage's
        // bottom, and the picture ends exactly on it.
        itemButton_->setPosition(-b.x, Game::STAGE_HEIGHT - b.h - b.y);
        itemButton_->setMouseChildren(false);
        itemButton_->setHandCursor(true);
        itemButton_->addEventListener(engine::PointerEvent::TAP, [this](engine::Event&) { itemButtonTapped(); });
        itemClip_->addChild(itemButton_);
    }
    quitButton_ = libraryClip("quitbtn");
    if (quitButton_) {
        quitButton_->setName("quitButton");
        engine::Rect b = quitButton_->localBounds();
        // Works from the clip's centre but comes to the same as setting its right and bottom edges
        // in by the inset. With b.x = -20 and b.w = 40 the origin lies 30 from the right, so the
        // edge lies 10 from it.
        quitButton_->setPosition(Game::STAGE_WIDTH - b.w / 2 - QUIT_BUTTON_INSET - (b.x + b.w / 2),
                                 Game::STAGE_HEIGHT - b.h / 2 - QUIT_BUTTON_INSET - (b.y + b.h / 2));
        quitButton_->setMouseChildren(false);
        quitButton_->setHandCursor(true);
        quitButton_->addEventListener(engine::PointerEvent::TAP, [this](engine::Event&) { quitTapped(); });
        itemClip_->addChild(quitButton_);
    }
    stage->addChild(itemClip_);
    // The bar gets a way to report a status that is to go; removeStatus() then updates the list
    // and builds the bar anew.
    statusBar_ = std::make_shared<StatusBar>([this](const std::string& id) { removeStatus(id); });
    stage->addChildAt(statusBar_, 0);
    // Shows the statuses that were added before there was a bar.
    statusBar_->build(statusList_);
}

void ItemManager::rebuildStatusBar() {
    // Without a bar on the stage only the list changes, and buildBar() shows it later.
    if (statusBar_ && statusBar_->onStage()) statusBar_->build(statusList_);
}

// Takes down all that is shown but keeps the item and status lists, so create() can build the bar
// again from them. It may run twice, as each part is tested before use.
void ItemManager::remove() {
    discardNavigation();
    discardBackground();
    for (auto* button : {itemButton_.get(), quitButton_.get()}) {
        // These listeners capture this manager, so they come off before the buttons are let go.
        if (button) button->removeEventListeners(engine::PointerEvent::TAP);
    }
    if (itemClip_ && itemClip_->parent()) itemClip_->parent()->removeChild(itemClip_.get());
    if (statusBar_) {
        statusBar_->clear();
        if (statusBar_->parent()) statusBar_->parent()->removeChild(statusBar_.get());
    }
    itemClip_.reset();
    itemButton_.reset();
    quitButton_.reset();
    statusBar_.reset();
    panel_ = Panel::Closed;
    isItemExpanded_ = false;
    // A scene change still waiting for the panel to close is dropped.
    nextScene_.reset();
    quitSceneId_.clear();
    inSceneId_.clear();
}

bool ItemManager::settled() const {
    // Not settled while the panel moves; otherwise the carousel, if there is one, decides.
    if (panel_ == Panel::Opening || panel_ == Panel::Closing) return false;
    return !navigation_ || navigation_->settled();
}

// ---- Buttons ----

void ItemManager::itemButtonTapped() {
    // One button both opens and closes the panel; taps while it moves are ignored.
    if (panel_ == Panel::Open) return fold();
    if (panel_ != Panel::Closed) return;
    // Opened by hand rather than by a new item, so the carousel is made with an empty id.
    newItemId_.clear();
    expand();
}

void ItemManager::quitTapped() {
    // While any confirmation is open, further taps on the quit button do nothing.
    if (confirmPanel_) return;
    // The last argument leaves the carousel alone: the quit button is hidden while the panel is
    // open, so there is none to idle.
    confirm("confirm_restart", "", "", [] {
        SoundManager::getInstance().fadeOutCurrent();
        SceneManager::getInstance().switchDirect(std::make_shared<LoadScene>());
    }, false);
}

// ---- Confirmations ----

void ItemManager::combineItems(const std::string& a, const std::string& b) {
    // The ids are captured by value, because the action runs after this call has returned.
    confirm("confirm_mix", a, b, [this, a, b] { combine(a, b); });
}

void ItemManager::burnItem(const std::string& id) {
    confirm("confirm_burn", id, "", [id] { ItemUseManager::getInstance().burnItem(id); });
}

void ItemManager::abandonItem(const std::string& id) {
    confirm("confirm_abandon", id, "", [this, id] {
        removeItem(id);
        // The action runs later, when the panel may have closed, so the carousel is tested then
        // and not on asking.
        if (navigation_) navigation_->abandonCurrentItem();
    });
}

void ItemManager::confirm(const char* key, const std::string& a, const std::string& b,
                          std::function<void()> action, bool idleCarousel) {
    // Without a stage there is nowhere to ask, so the action is dropped and not carried out.
    // addDialog() relies on this check and uses the stage untested.
    if (itemStage_.expired()) return;
    TextContentManager& texts = TextContentManager::getInstance();
    std::string question = texts.getDiaSubtitle(key);
    replaceAll(question, "{a}", texts.getItemName(a));
    replaceAll(question, "{b}", texts.getItemName(b));
    // A dialog that is replaced loses its listener, so that its closing cannot clear the new one.
    if (confirmPanel_) confirmPanel_->removeEventListener(confirmCloseListener_);
    confirmPanel_ = std::make_shared<ConfirmPanel>();
    confirmPanel_->create(question, std::move(action));
    addDialog(confirmPanel_);
    // panelClosed() wakes the carousel again when the dialog closes.
    if (idleCarousel) idleNavigation(true);
    confirmCloseListener_ =
        confirmPanel_->addEventListener(engine::Event::CLOSE, [this](engine::Event&) { panelClosed(); });
}

void ItemManager::addDialog(const std::shared_ptr<ConfirmPanel>& panel) {
    auto stage = itemStage_.lock();
    // On the layer above the item stage, so that it covers scenes, items and subtitles.
    engine::Container* layer = stage->parent() ? stage->parent() : stage.get();
    // A stage without a parent takes the dialog itself.
    layer->addChild(panel);
}

void ItemManager::panelClosed() {
    if (confirmPanel_) confirmPanel_->removeEventListener(confirmCloseListener_);
    // An empty confirmPanel_ is what lets quitTapped() ask again.
    confirmPanel_.reset();
    // The carousel may be a new one by now (a combination rebuilds it).
    if (navigation_) navigation_->finishedIdle();
}

void ItemManager::combine(const std::string& a, const std::string& b) {
    // Only items of the same type combine; otherwise both stay as they are and a subtitle says so.
    if (itemType(a) != itemType(b)) {
        TextContentManager::getInstance().updateDiaSubtitle("item_combine_notmatch");
        return;
    }
    // A recipe item is a picture class named by the two ids joined by "_"; else a mixture.
    std::string first = a, second = b;
    // The same order as in mixtureId(), so both ways of combining look for one picture: "Key" and
    // "coat" give "coat_Key".
    if (lower(second) < lower(first)) std::swap(first, second);
    std::string recipe = first + "_" + second;
    bool isRecipe = engine::Platform::get().assets().find(recipe) != nullptr;
    // newItem() does the rest: it refuses a result already held, takes a mixture's parts off the
    // list and shows the result.
    newItem(isRecipe ? recipe : mixtureId(a, b));
}

void ItemManager::idleNavigation(bool idle) {
    if (!navigation_) return;
    if (idle) {
        navigation_->idle();
    } else {
        navigation_->finishedIdle();
    }
}

// ---- Opening and closing ----

void ItemManager::expand() {
    if (!itemClip_ || panel_ != Panel::Closed) return;
    // Set before the animation starts, because expanded() does nothing in any other state, even
    // when called directly below.
    panel_ = Panel::Opening;
    if (quitButton_) quitButton_->setVisible(false);
    if (itemButton_) itemButton_->setVisible(false);
    itemBg_ = libraryClip("AssetItemExpand");
    if (itemBg_) {
        itemBg_->setName("itemBg");
        itemBg_->setMouseChildren(false);
        itemBg_->setHandCursor(true);
        itemBg_->addEventListener("FINISHED_INTRO", [this](engine::Event&) { expanded(); });
        itemBg_->addEventListener("FINISHED_OUTRO", [this](engine::Event&) { folded(); });
        // At the lowest place, so the background lies behind the buttons.
        itemClip_->addChildAt(itemBg_, 0);
    }
    SceneManager::getInstance().hideArrows();
    // With no background clip there is no event to wait for, so the panel opens at once.
    if (!itemBg_) expanded();
}

void ItemManager::expanded() {
    if (panel_ != Panel::Opening) return;
    // The panel opens even with nothing to show, and a subtitle says so.
    if (itemList_.empty()) TextContentManager::getInstance().updateDiaSubtitle("no_item");
    isItemExpanded_ = true;
    panel_ = Panel::Open;
    if (itemButton_) {
        itemButton_->setVisible(true);
        itemButton_->gotoAndPlay("EXPAND");
    }
    buildNavigation();
}

// Reached from the item button, the carousel's own event and quitToScene(). Whichever comes first
// sets the state to Closing, and the others then return at the check.
void ItemManager::fold() {
    if (panel_ != Panel::Open) return;
    panel_ = Panel::Closing;
    if (quitButton_) quitButton_->setVisible(true);
    if (itemButton_) itemButton_->setVisible(false);
    // The carousel goes before the closing animation plays, not after it.
    discardNavigation();
    TextContentManager::getInstance().updatePlaneSubtitle();
    SceneManager::getInstance().showArrows();
    if (itemBg_) {
        itemBg_->gotoAndPlay("OUTRO");
    } else {
        // Without a background no animation will report its end, so closing finishes here.
        folded();
    }
}

void ItemManager::folded() {
    if (panel_ != Panel::Closing) return;
    isItemExpanded_ = false;
    panel_ = Panel::Closed;
    if (itemButton_) {
        itemButton_->setVisible(true);
        itemButton_->gotoAndPlay("FOLD");
    }
    // Goes only now, since its animation had to play to the end first.
    discardBackground();
    if (!nextScene_) return;
    // Moved out before the switch, so the member is empty and a later closing cannot start the
    // same switch again.
    auto next = std::move(nextScene_);
    // std::exchange leaves a known empty string behind, which a plain move does not promise.
    std::string out = std::exchange(quitSceneId_, "");
    std::string in = std::exchange(inSceneId_, "");
    SceneManager::getInstance().switchDirect(std::move(next), std::move(out), std::move(in));
}

void ItemManager::quitToScene(std::shared_ptr<Scene> scene, std::string exitId, std::string entryId) {
    // Stored before fold() is called, because without a background fold() reaches folded() at
    // once, and that is where the scene is picked up.
    nextScene_ = std::move(scene);
    quitSceneId_ = std::move(exitId);
    inSceneId_ = std::move(entryId);
    if (panel_ == Panel::Open) return fold();
    // While the panel moves, the scene stays stored until folded() takes it.
    if (panel_ != Panel::Closed) return;
    // No panel to close: the switch starts at once.
    auto next = std::move(nextScene_);
    SceneManager::getInstance().switchDirect(std::move(next), std::exchange(quitSceneId_, ""),
                                             std::exchange(inSceneId_, ""));
}

void ItemManager::buildNavigation() {
    if (!itemClip_) return;
    // The constructor gets the newest item's id, which is empty when the panel was opened by hand.
    navigation_ = std::make_shared<Navigation>(newItemId_);
    navigation_->setPosition(Game::STAGE_WIDTH / 2, Game::STAGE_HEIGHT / 2);
    // The carousel can ask for the panel to close; discardNavigation() takes this listener off
    // again.
    navigation_->addEventListener(CorvaneEvent::NAVIGATION_OUT, [this](engine::Event&) { fold(); });
    itemClip_->addChild(navigation_);
}

void ItemManager::discardNavigation() {
    if (!navigation_) return;
    // The move empties the member first, so code that runs during the removal sees no carousel,
    // while the local pointer keeps the old one alive until the end.
    auto old = std::move(navigation_);
    old->removeEventListeners(CorvaneEvent::NAVIGATION_OUT);
    if (old->parent()) old->parent()->removeChild(old.get());
}

void ItemManager::discardBackground() {
    if (!itemBg_) return;
    // As with the carousel, the member is empty before the listeners and the clip are taken off.
    auto bg = std::move(itemBg_);
    bg->removeEventListeners("FINISHED_INTRO");
    bg->removeEventListeners("FINISHED_OUTRO");
    if (bg->parent()) bg->parent()->removeChild(bg.get());
}
