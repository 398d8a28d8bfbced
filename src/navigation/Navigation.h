#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "engine/timeline/Clip.h"
#include "navigation/StageDrag.h"
#include "utils/FrameStep.h"

class Book;
class ComplexMenu;
class ItemMenu;
class Navigator;

/// The content of the open inventory panel: the carried items as a row of icons that the player
/// drags sideways with inertia (touch) or runs under the pointer (hover), viewing an item with its
/// action menu, the two choosing modes (the second item of a combination, the item to burn), the
/// throw-away, the book reader and the presentation of a new item. Its origin is the stage
/// centre; every motion is an easing step per frame tick that stops once it has arrived.
class Navigation : public engine::Container {
public:
    static constexpr float ICON_GAP = 50;
    static constexpr float VIEW_OFFSET = 80;
    static constexpr float VIEW_SCALE = 1.4f;
    static constexpr float OTHERS_SCALE = 0.5f;
    static constexpr float DIMMED_ALPHA = 0.2f;
    static constexpr float TAP_THROUGH_SCALE = 1.5f;
    static constexpr float FRICTION = 0.9f;
    static constexpr float STOP_SPEED = 0.1f;
    static constexpr float HOVER_DIVISOR = 10;
    static constexpr float MENU_INSET = 20;
    static constexpr float TITLE_MARGIN = 10;

    explicit Navigation(std::string newItemId = "");
    ~Navigation() override;

    /// Stops all motion and interaction while a dialog is up.
    void idle();
    /// Ends an idle: the choosing modes and the plain list take input again, and a glide that
    /// the idle stopped goes on.
    void finishedIdle();
    /// The confirmed throw-away of the item in view: it fades out and the gap closes.
    void abandonCurrentItem();

    const std::string& itemViewType() const { return itemViewType_; }
    engine::Container* row() const { return row_.get(); }
    const std::vector<std::shared_ptr<Navigator>>& icons() const { return icons_; }
    Navigator* icon(const std::string& id) const;
    Navigator* highlighted() const { return highLightNavi_.get(); }
    ItemMenu* menu() const { return menu_.get(); }
    engine::Clip* title() const { return title_.get(); }
    ComplexMenu* prompt() const { return prompt_.get(); }
    Book* book() const { return book_.get(); }
    engine::Clip* newItemClip() const { return newItemClip_.get(); }
    float xspeed() const { return xspeed_; }
    /// The row's x limits: the upper (left edge at the stage's left) and the lower bound.
    float upperBound() const;
    float lowerBound() const;
    float rowWidth() const;
    /// The row takes drags (touch) or hover scrolling: it is at least as wide as the stage.
    bool scrollable() const;
    bool isScrolling() const { return isScrolling_; }
    /// Nothing glides, presents or returns: the carousel waits for the player.
    bool settled() const;

private:
    void build();
    void createList(bool motion);
    void createNewItem();
    void newItemTapped();
    void release();
    void listenToIcon(Navigator& icon);
    void setIconTaps(bool on);
    void resume();
    void enableInteraction();
    void stopAll();
    void enterFrameHandler(bool fromTick);
    void iconTapped(Navigator& icon);
    void createViewItem(Navigator& icon);
    void stepViewItem();
    void showMenuAndTitle();
    void showTitle();
    void menuClicked(const std::string& action);
    void back();
    void stepBack();
    void finishAbandon();
    void createBook();
    void bookClosed();
    void stepBookReturn();
    void promptClosed();
    void removeMenu();
    void removeTitle();
    void removePrompt();
    void pressed();
    void moved();
    void released();

    std::string newItemId_;
    std::string itemViewType_;
    std::shared_ptr<engine::Container> row_;
    std::vector<std::shared_ptr<Navigator>> icons_;
    std::shared_ptr<Navigator> highLightNavi_;
    std::shared_ptr<ItemMenu> menu_;
    std::shared_ptr<engine::Clip> title_;
    std::shared_ptr<ComplexMenu> prompt_;
    std::shared_ptr<Book> book_;
    std::shared_ptr<engine::Clip> newItemClip_;
    float xspeed_ = 0;
    float oldMouseX_ = 0;
    bool isAbandoning_ = false;
    bool isScrolling_ = false;
    bool interactive_ = false;
    bool dragging_ = false;
    bool newItemTappable_ = false;
    bool built_ = false;
    /// Nested idles (a confirmation, then the exit dialog over it) end with the last one.
    int idleDepth_ = 0;
    bool interactiveBeforeIdle_ = false;
    FrameStep* glideBeforeIdle_ = nullptr;
    FrameStep frameStep_;
    FrameStep viewGlide_;
    FrameStep backGlide_;
    FrameStep bookReturn_;
    StageDrag drag_;
};
