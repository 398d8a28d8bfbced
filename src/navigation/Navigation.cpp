/*
 * Shows the inventory as a row of icons and leads from the scrolling list to one enlarged item
 * with its menu, to a book, and back. itemViewType_ decides what a tap on an icon means, and
 * highLightNavi_ holds the item in view. A change of view runs a repeated step, viewGlide_,
 * backGlide_ or bookReturn_, until the highlighted icon has settled, and the last step sets up
 * what follows: menu and title, or resume(), which allows taps and scrolling again. A new item is
 * first presented in a clip of its own, and a tap there leads into the same enlarged view.
 */
#include "navigation/Navigation.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "constants/Game.h"
#include "constants/ItemViewType.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/PointerEvent.h"
#include "engine/platform/ContentFaults.h"
#include "engine/platform/Platform.h"
#include "events/CorvaneEvent.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/ItemUseManager.h"
#include "managers/TextContentManager.h"
#include "navigation/Book.h"
#include "navigation/ComplexMenu.h"
#include "navigation/ItemMenu.h"
#include "navigation/Navigator.h"
#include "navigation/StagePointer.h"
#include "navigation/TitleText.h"
#include "utils/Easing.h"

namespace {

constexpr float HALF_WIDTH = Game::STAGE_WIDTH / 2;
constexpr float HALF_HEIGHT = Game::STAGE_HEIGHT / 2;

// An item without an entry or without the attribute counts as not burnable.
bool burnable(const std::string& id) {
    pugi::xml_node entry = TextContentManager::getInstance().xmllist().child("items").child(id.c_str());
    return std::string_view(entry.attribute("burnable").value()) == "true";
}

}  // namespace

// An empty id opens the list; an id opens the presentation of that new item.
Navigation::Navigation(std::string newItemId)
    : newItemId_(std::move(newItemId)),
      itemViewType_(newItemId_.empty() ? ItemViewType::LIST_ITEMS : ItemViewType::NEW_ITEM),
      frameStep_(*this, [this] { enterFrameHandler(true); }),
      viewGlide_(*this, [this] { stepViewItem(); }),
      backGlide_(*this, [this] { stepBack(); }),
      bookReturn_(*this, [this] { stepBookReturn(); }) {
    setName("navigation");
    addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { build(); });
    addEventListener(engine::Event::REMOVED_FROM_STAGE, [this](engine::Event&) { release(); });
}

Navigation::~Navigation() { release(); }

void Navigation::build() {
    // release() leaves built_ set, so a carousel taken off the stage and added again is not
    // rebuilt.
    if (built_) return;
    built_ = true;
    // The 600 x 400 window onto the row, centred on the origin.
    setMaskRect(engine::Rect{-HALF_WIDTH, -HALF_HEIGHT, Game::STAGE_WIDTH, Game::STAGE_HEIGHT});
    if (itemViewType_ == ItemViewType::NEW_ITEM) {
        createNewItem();
    } else {
        createList(true);
    }
}

// Runs on removal from the stage and again from the destructor. Motion stops first, so that no
// step works on icons that are about to go.
void Navigation::release() {
    stopAll();
    for (const auto& icon : icons_) icon->removeEventListeners(engine::PointerEvent::TAP);
    if (newItemClip_) newItemClip_->removeAllEventListeners();
    removeChildren();
    icons_.clear();
    row_.reset();
    newItemClip_.reset();
    book_.reset();
    prompt_.reset();
    menu_.reset();
    title_.reset();
    highLightNavi_.reset();
}

Navigator* Navigation::icon(const std::string& id) const {
    for (const auto& icon : icons_) {
        if (icon->id() == id) return icon.get();
    }
    return nullptr;
}

// ---- The row ----

void Navigation::createList(bool motion) {
    row_ = std::make_shared<engine::Container>();
    row_->setName("row");
    const auto& items = ItemManager::getInstance().items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto icon = std::make_shared<Navigator>(items[i]);
        icon->index = static_cast<int>(i);
        row_->addChild(icon);
        listenToIcon(*icon);
        icons_.push_back(std::move(icon));
    }
    float x = 0;
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        float w = icons_[i]->width();
        // Neighbouring centres are half of each width plus the gap apart: widths 100 and 60 give x
        // 50 and 130 + ICON_GAP. The row's own x is therefore the left edge of its first icon.
        x = i == 0 ? w / 2 : x + icons_[i - 1]->width() / 2 + w / 2 + ICON_GAP;
        icons_[i]->setX(x);
        // The resting place, from which the shift after an abandoned item is worked out.
        icons_[i]->oriX = x;
    }
    // The newest item is centred on the stage.
    row_->setPosition(icons_.empty() ? 0 : -icons_.front()->width() / 2, 0);
    addChildAt(row_, 0);
    if (motion) {
        resume();
        return;
    }
    // Without motion the row is only prepared for a view glide: taps stay off and the icons after
    // the first start transparent, so that stepViewItem() can fade in the one it highlights.
    setIconTaps(false);
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        if (i == 0) {
            icons_[i]->setScale(TAP_THROUGH_SCALE);
        } else {
            icons_[i]->setAlpha(0);
        }
    }
}

void Navigation::listenToIcon(Navigator& icon) {
    // The captured reference holds because the listener is removed before the icon leaves icons_,
    // in release() and in finishAbandon().
    icon.addEventListener(engine::PointerEvent::TAP, [this, &icon](engine::Event&) { iconTapped(icon); });
}

void Navigation::setIconTaps(bool on) {
    if (!row_) return;
    row_->setMouseEnabled(on);
    row_->setMouseChildren(on);
}

// Measured from where the icons stand now, not from oriX, so it follows them as they close up.
float Navigation::rowWidth() const {
    if (icons_.empty()) return 0;
    float left = icons_.front()->x() - icons_.front()->width() / 2;
    float right = left;
    for (const auto& icon : icons_) {
        left = std::min(left, icon->x() - icon->width() / 2);
        right = std::max(right, icon->x() + icon->width() / 2);
    }
    return right - left;
}

// The largest x the row may rest at; lowerBound() gives the smallest. A row 1000 wide on a stage
// of 600 moves between -300, its left end flush, and -700, its right end flush. A narrower row
// gets -w / 2 from both and so is centred.
float Navigation::upperBound() const {
    float w = rowWidth();
    return w > Game::STAGE_WIDTH ? -HALF_WIDTH : -w / 2;
}

float Navigation::lowerBound() const {
    float w = rowWidth();
    return w > Game::STAGE_WIDTH ? HALF_WIDTH - w : -w / 2;
}

bool Navigation::scrollable() const { return rowWidth() >= Game::STAGE_WIDTH; }

// ---- Motion and interaction ----

void Navigation::resume() {
    // The view type left by the last menu action decides: the list forgets the highlighted item,
    // while combining and burning keep it and raise the prompt, unless one is already up.
    if (itemViewType_ == ItemViewType::LIST_ITEMS) {
        highLightNavi_.reset();
    } else if ((itemViewType_ == ItemViewType::READY_COMBINE ||
                itemViewType_ == ItemViewType::READY_BURN) &&
               !prompt_ && highLightNavi_) {
        prompt_ = std::make_shared<ComplexMenu>(highLightNavi_->id(), itemViewType_);
        prompt_->setY(-HALF_HEIGHT);
        prompt_->addEventListener(engine::Event::CLOSE, [this](engine::Event&) { promptClosed(); });
        addChild(prompt_);
    }
    enableInteraction();
}

void Navigation::enableInteraction() {
    interactive_ = true;
    if (scrollable()) {
        if (GameStatus::getInstance().isTouch()) {
            drag_.listen([this] { pressed(); }, [this] { moved(); }, [this] { released(); });
        } else {
            isScrolling_ = true;
        }
    }
    // Started even for a row too short to scroll: equal bounds ease it to the centre, and then the
    // step stops itself.
    frameStep_.start();
    setIconTaps(true);
}

// Leaves itemViewType_ and highLightNavi_ alone, so the view can be taken up again afterwards.
void Navigation::stopAll() {
    isScrolling_ = false;
    interactive_ = false;
    dragging_ = false;
    frameStep_.stop();
    viewGlide_.stop();
    backGlide_.stop();
    bookReturn_.stop();
    drag_.drop();
    setIconTaps(false);
}

void Navigation::idle() {
    // Calls can nest. Only the outermost one records what was going on, since an inner one would
    // find everything stopped already.
    if (idleDepth_++ == 0) {
        interactiveBeforeIdle_ = interactive_;
        glideBeforeIdle_ = viewGlide_.running()   ? &viewGlide_
                           : backGlide_.running() ? &backGlide_
                           : bookReturn_.running() ? &bookReturn_
                                                   : nullptr;
    }
    stopAll();
}

void Navigation::finishedIdle() {
    // Only the call matching the outermost idle() restores anything, and a call without an idle()
    // is ignored.
    if (idleDepth_ == 0 || --idleDepth_ > 0) return;
    FrameStep* glide = std::exchange(glideBeforeIdle_, nullptr);
    bool wasInteractive = std::exchange(interactiveBeforeIdle_, false);
    bool gliding = viewGlide_.running() || backGlide_.running() || bookReturn_.running();
    // Whatever was started in the meantime wins over the recorded state, which has already been
    // cleared above so that it cannot be restored later.
    if (!onStage() || gliding || interactive_) return;
    if (glide) {
        glide->start();
    } else if (wasInteractive) {
        enableInteraction();
    }
}

// stepBack() passes false to keep the row within its bounds during its own glide; only a call from
// frameStep_ may stop frameStep_.
void Navigation::enterFrameHandler(bool fromTick) {
    if (!row_) return frameStep_.stop();
    if (isScrolling_) {
        // A pointer right of the middle moves the row left: at x 450 on a stage of 600 the speed
        // is -150 / HOVER_DIVISOR. Off the stage the row stands still.
        xspeed_ = StagePointer::overStage()
                      ? -(StagePointer::position().x - HALF_WIDTH) / HOVER_DIVISOR
                      : 0;
    }
    float x = row_->x();
    float upper = upperBound(), lower = lowerBound();
    if (x > upper) {
        // With x -290 and a bound of -300 the way back is -10. Hovering adds all of it to the
        // speed at once, while a row let go takes a share of it each step and so eases back.
        xspeed_ = isScrolling_ ? xspeed_ + (upper - x) : (upper - x) / Easing::DIVISION;
    } else if (x < lower) {
        xspeed_ = isScrolling_ ? xspeed_ + (lower - x) : (lower - x) / Easing::DIVISION;
    } else if (!isScrolling_) {
        // Within the bounds a released row coasts, its speed scaled by FRICTION at each step.
        xspeed_ *= FRICTION;
    }
    row_->setX(x + xspeed_);
    // Hovering keeps the step running, as it has to go on following the pointer.
    if (fromTick && !isScrolling_ && std::fabs(xspeed_) < STOP_SPEED) frameStep_.stop();
}

void Navigation::pressed() {
    dragging_ = true;
    oldMouseX_ = StagePointer::position().x;
    // Coasting ends here so that the drag alone moves the row.
    frameStep_.stop();
}

void Navigation::moved() {
    if (!dragging_ || !row_) return;
    float x = StagePointer::position().x;
    // The distance of the last move stays in xspeed_ and becomes the speed of coasting after
    // release.
    xspeed_ = x - oldMouseX_;
    row_->setX(row_->x() + xspeed_);
    oldMouseX_ = x;
}

void Navigation::released() {
    if (!dragging_) return;
    dragging_ = false;
    frameStep_.start();
}

bool Navigation::settled() const {
    if (viewGlide_.running() || backGlide_.running() || bookReturn_.running()) return false;
    // The presentation counts as unsettled for as long as its clip exists.
    if (newItemClip_) return false;
    // Hover scrolling does not end by itself, so its running step is not taken as unrest.
    if (frameStep_.running() && !isScrolling_) return false;
    if ((menu_ && menu_->settling()) || (prompt_ && prompt_->settling())) return false;
    if (book_ && (book_->settling() || book_->gliding())) return false;
    return true;
}

// ---- Taps and viewing ----

void Navigation::iconTapped(Navigator& icon) {
    if (itemViewType_ == ItemViewType::LIST_ITEMS) return createViewItem(icon);
    // Tapping the highlighted item does nothing, so an item is not combined with itself.
    if (!highLightNavi_ || &icon == highLightNavi_.get()) return;
    if (itemViewType_ == ItemViewType::READY_COMBINE) {
        ItemManager::getInstance().combineItems(highLightNavi_->id(), icon.id());
    } else if (itemViewType_ == ItemViewType::READY_BURN) {
        ItemManager::getInstance().burnItem(icon.id());
    }
}

// Stopping everything also closes the row to taps, and it stays closed until resume() opens it
// again.
void Navigation::createViewItem(Navigator& icon) {
    stopAll();
    highLightNavi_ = icon.sharedAs<Navigator>();
    if (row_) viewGlide_.start();
}

void Navigation::stepViewItem() {
    Navigator* hl = highLightNavi_.get();
    if (!hl || !row_) return viewGlide_.stop();
    // The row's x that puts the icon VIEW_OFFSET left of the centre: an icon at 400 in the row
    // needs -400 - VIEW_OFFSET.
    float target = -hl->x() - VIEW_OFFSET;
    row_->setX(Easing::toward(row_->x(), target));
    for (const auto& icon : icons_) {
        bool lit = icon.get() == hl;
        icon->setScale(Easing::toward(icon->scaleX(), lit ? VIEW_SCALE : OTHERS_SCALE));
        icon->setAlpha(Easing::toward(icon->alpha(), lit ? 1.0f : 0.0f));
    }
    // The scale of the highlighted icon decides the end for the whole glide; the opacities and the
    // row are then set to their exact final values.
    if (!Easing::settled(hl->scaleX(), VIEW_SCALE)) return;
    for (const auto& icon : icons_) icon->setAlpha(icon.get() == hl ? 1.0f : 0.0f);
    row_->setX(target);
    viewGlide_.stop();
    if (onStage()) showMenuAndTitle();
}

void Navigation::showMenuAndTitle() {
    Navigator* hl = highLightNavi_.get();
    menu_ = std::make_shared<ItemMenu>();
    menu_->create(hl->id());
    // The menu is filled first because its height is needed: one 200 high goes to y -100, which
    // centres it beside the icon.
    menu_->setPosition(hl->width() / 2 - MENU_INSET, -menu_->localBounds().h / 2);
    menu_->addEventListener(CorvaneEvent::ITEM_MENU_CLICK, [this](engine::Event& e) {
        auto* click = dynamic_cast<CorvaneEvent*>(&e);
        // any_cast throws on a wrong type, so the type is checked beforehand.
        if (click && click->param.type() == typeid(std::string))
            menuClicked(std::any_cast<std::string>(click->param));
    });
    addChild(menu_);
    showTitle();
}

void Navigation::showTitle() {
    title_ = TitleText::create(TextContentManager::getInstance().getItemName(highLightNavi_->id()));
    if (!title_) return;
    title_->setPosition(0, -HALF_HEIGHT + title_->localBounds().h / 2 + TITLE_MARGIN);
    addChild(title_);
}

void Navigation::menuClicked(const std::string& action) {
    if (!highLightNavi_) return;
    // The action may close the panel or rebuild the carousel: stay alive until it returns.
    auto self = shared_from_this();
    // A copy, because the action may release highLightNavi_ while the id is still in use.
    std::string id = highLightNavi_->id();
    if (action == "use" || action == "open") {
        ItemUseManager::getInstance().useItem(id);
    } else if (action == "read") {
        createBook();
    } else if (action == "combine") {
        // Set before back(), since stepBack() reads it to choose which icons to dim and resume()
        // to raise the prompt.
        itemViewType_ = ItemViewType::READY_COMBINE;
        back();
    } else if (action == "burn") {
        itemViewType_ = ItemViewType::READY_BURN;
        back();
    } else if (action == "abandon") {
        itemViewType_ = ItemViewType::READY_ABANDON;
        // Only asks the manager; the icon itself leaves the row through abandonCurrentItem().
        ItemManager::getInstance().abandonItem(id);
    } else if (action == "flip") {
        highLightNavi_->doAction("flip");
    } else if (action == "back") {
        itemViewType_ = ItemViewType::LIST_ITEMS;
        back();
    }
}

// ---- Back to the list and throwing away ----

void Navigation::back() {
    removeMenu();
    removeTitle();
    backGlide_.start();
}

void Navigation::abandonCurrentItem() {
    if (!highLightNavi_) return;
    // Tells stepBack() to fade this icon out and draw the later ones together instead of just
    // returning to the list.
    isAbandoning_ = true;
    itemViewType_ = ItemViewType::LIST_ITEMS;
    back();
}

void Navigation::stepBack() {
    Navigator* hl = highLightNavi_.get();
    enterFrameHandler(false);
    for (const auto& icon : icons_) {
        bool lit = icon.get() == hl;
        icon->setScale(Easing::toward(icon->scaleX(), 1));
        // Each icon heads for one of three opacities: 0 for the one thrown away, 1 for those that
        // can be chosen, and DIMMED_ALPHA for the rest. Combining allows any icon but the
        // highlighted one; burning also requires it to be burnable.
        float target = DIMMED_ALPHA;
        bool taps = false;
        if (isAbandoning_ && lit) {
            target = 0;
        } else if (itemViewType_ == ItemViewType::LIST_ITEMS ||
                   (itemViewType_ == ItemViewType::READY_COMBINE && !lit) ||
                   (itemViewType_ == ItemViewType::READY_BURN && !lit && burnable(icon->id()))) {
            target = 1;
            taps = true;
        }
        icon->setAlpha(Easing::toward(icon->alpha(), target));
        // This sorts out the single icons only; the row as a whole stays closed to the pointer
        // until resume().
        icon->setMouseEnabled(taps);
    }
    if (isAbandoning_ && hl) {
        float gap = hl->localBounds().w + ICON_GAP;
        for (const auto& icon : icons_) {
            // Aims from oriX, which stays fixed during the glide, so each step has the same
            // target.
            if (icon->index > hl->index) icon->setX(Easing::toward(icon->x(), icon->oriX - gap));
        }
    }
    // Only the highlighted icon's scale is tested; with no such icon one step is enough.
    if (hl && !Easing::settled(hl->scaleX(), 1)) return;
    // Has to come before resume(), which clears highLightNavi_ in the list view and measures the
    // row to decide whether it scrolls.
    if (isAbandoning_) finishAbandon();
    backGlide_.stop();
    resume();
}

void Navigation::finishAbandon() {
    auto thrown = highLightNavi_;
    isAbandoning_ = false;
    if (!thrown) return;
    float gap = thrown->localBounds().w + ICON_GAP;
    for (const auto& icon : icons_) {
        if (icon->index <= thrown->index) continue;
        // Puts each later icon exactly where the glide was heading and makes that its new resting
        // place. After index 1 of four is thrown away, indices 2 and 3 become 1 and 2.
        icon->setX(icon->oriX - gap);
        icon->oriX = icon->x();
        --icon->index;
    }
    thrown->removeEventListeners(engine::PointerEvent::TAP);
    if (row_) row_->removeChild(thrown.get());
    std::erase(icons_, thrown);
}

// ---- Menus, prompt, title ----

void Navigation::removeMenu() {
    if (menu_) removeChild(menu_.get());
    menu_.reset();
}

void Navigation::removeTitle() {
    if (title_) removeChild(title_.get());
    title_.reset();
}

void Navigation::removePrompt() {
    if (prompt_) removeChild(prompt_.get());
    prompt_.reset();
}

void Navigation::promptClosed() {
    removePrompt();
    // Leaving the prompt leads back to the enlarged item, not to the list; itemViewType_ keeps its
    // value until a menu action sets another.
    if (highLightNavi_) createViewItem(*highLightNavi_);
}

// ---- Reading ----

void Navigation::createBook() {
    if (!onStage() || !highLightNavi_) return;
    book_ = std::make_shared<Book>();
    book_->addEventListener(engine::Event::CLOSE, [this](engine::Event&) { bookClosed(); });
    book_->createBook(highLightNavi_->id());
    addChild(book_);
    // The menu and the icon are hidden, not removed, so that bookClosed() can fade the same ones
    // in again. The title is dropped and made anew by stepBookReturn().
    if (menu_) menu_->setVisible(false);
    highLightNavi_->setVisible(false);
    removeTitle();
}

void Navigation::bookClosed() {
    if (book_) removeChild(book_.get());
    book_.reset();
    if (!highLightNavi_) return;
    highLightNavi_->setVisible(true);
    highLightNavi_->setAlpha(0);
    if (menu_) {
        menu_->setVisible(true);
        menu_->setAlpha(0);
    }
    bookReturn_.start();
}

void Navigation::stepBookReturn() {
    Navigator* hl = highLightNavi_.get();
    if (!hl) return bookReturn_.stop();
    float a = Easing::toward(hl->alpha(), 1);
    bool done = Easing::settled(a, 1);
    // The last step lands on exactly 1, so the icon and the menu end fully opaque.
    if (done) a = 1;
    hl->setAlpha(a);
    if (menu_) menu_->setAlpha(a);
    if (!done) return;
    bookReturn_.stop();
    showTitle();
}

// ---- The new-item presentation ----

void Navigation::createNewItem() {
    newItemClip_ = engine::Clip::create(engine::Platform::get().assets(), "NewItemActionMovie");
    if (!newItemClip_) {
        engine::ContentFaults::report("asset library has no clip NewItemActionMovie");
        // Without the clip the carousel goes straight to the item's enlarged view, as
        // newItemTapped() does.
        createList(false);
        if (Navigator* icon = this->icon(newItemId_)) createViewItem(*icon);
        return;
    }
    newItemClip_->setName("newItem");
    if (auto* holder = newItemClip_->childAs<engine::Container>("container")) {
        // The editor's placeholder gives way to the item's own icon.
        if (holder->numChildren() > 0) holder->removeChildAt(0);
        holder->addChild(std::make_shared<Navigator>(newItemId_));
    } else {
        engine::ContentFaults::report("NewItemActionMovie has no child container");
    }
    // Taps then reach the clip itself, where the listener below waits, and not its children.
    newItemClip_->setMouseChildren(false);
    // This event opens the time in which a tap leads to the item's view, and FINISHED_NEW_ITEM
    // closes it. If the clip runs on untouched, QUIT_NEW_ITEM asks for the carousel to be closed.
    newItemClip_->addEventListener("NEW_ITEM", [this](engine::Event&) {
        newItemTappable_ = true;
        TextContentManager::getInstance().updateItemSubtitle(newItemId_);
    });
    newItemClip_->addEventListener("FINISHED_NEW_ITEM", [this](engine::Event&) {
        newItemTappable_ = false;
        TextContentManager::getInstance().updatePlaneSubtitle();
    });
    newItemClip_->addEventListener("QUIT_NEW_ITEM", [this](engine::Event&) {
        if (!onStage()) return;
        // A listener may let go of this carousel in response, so it is held until the dispatch
        // returns.
        auto self = shared_from_this();
        CorvaneEvent out(CorvaneEvent::NAVIGATION_OUT);
        dispatchEvent(out);
    });
    newItemClip_->addEventListener(engine::PointerEvent::TAP, [this](engine::Event&) {
        if (newItemTappable_) newItemTapped();
    });
    addChild(newItemClip_);
}

void Navigation::newItemTapped() {
    newItemTappable_ = false;
    // Moved out so that settled() no longer sees a presentation, while the clip, whose tap is
    // being handled, lives to the end of this method.
    auto clip = std::move(newItemClip_);
    clip->removeAllEventListeners();
    removeChild(clip.get());
    createList(false);
    if (Navigator* icon = this->icon(newItemId_)) createViewItem(*icon);
}
