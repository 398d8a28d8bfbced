#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/timeline/Clip.h"
#include "utils/SingleInstance.h"

class ConfirmPanel;
class Navigation;
class Scene;
class StatusBar;

/// The one owner of the inventory: the items carried (newest first) and the status ids, and on
/// the item stage the item button (bottom left), the quit button (bottom right), the status bar
/// and the inventory panel, whose background grows over the scene and holds the carousel. It
/// asks before combining, burning or throwing away an item, makes mixtures, and holds a scene
/// switch that an item use asks for until the panel has closed.
class ItemManager {
public:
    enum class Panel { Closed, Opening, Open, Closing };

    static ItemManager& getInstance();
    static void reset();
    ~ItemManager();

    // The lists.
    /// The ids held, newest first. Saved with the game.
    const std::vector<std::string>& items() const { return itemList_; }
    const std::vector<std::string>& statusList() const { return statusList_; }
    void initItemList(std::vector<std::string> items) { itemList_ = std::move(items); }
    void initStatusList(std::vector<std::string> list) { statusList_ = std::move(list); }
    /// Replaces the list, as loading a saved game does.
    void setItems(std::vector<std::string> items) { initItemList(std::move(items)); }
    bool hasItem(std::string_view id) const;
    bool checkItemExist(std::string_view id) const { return hasItem(id); }
    /// Gives an item: it goes first and is presented; a mixture takes its parts' places. An id
    /// already held is not given twice ("item_exist").
    void newItem(std::string_view id);
    /// Removes the first occurrence; the carousel is not redrawn.
    void removeItem(std::string_view id);
    void clear() { itemList_.clear(); }
    void addStatus(std::string_view id);
    void removeStatus(std::string_view id);
    /// The mixture id of two items: their ids in ascending case-insensitive order joined by "^".
    static std::string mixtureId(std::string_view a, std::string_view b);

    // The item stage.
    void initStage(engine::Container& layer);
    void lock();
    void unlock();
    /// Unlocks and, if the item bar is not there, builds it.
    void create();
    /// Takes the item bar away with everything in it.
    void remove();

    // The panel.
    /// Asks before combining, then combines.
    void combineItems(const std::string& a, const std::string& b);
    /// Asks before burning, then hands the item to the burn rule.
    void burnItem(const std::string& id);
    /// Asks before throwing the item away, then throws it away.
    void abandonItem(const std::string& id);
    void idleNavigation(bool idle);
    /// Closes the panel, then switches to the scene with these exit and entry ids.
    void quitToScene(std::shared_ptr<Scene> scene, std::string exitId = "", std::string entryId = "");
    /// Closes the panel.
    void quit() { fold(); }

    bool isItemExpanded() const { return isItemExpanded_; }
    Panel panel() const { return panel_; }
    Navigation* navigation() const { return navigation_.get(); }
    engine::Container* itemClip() const { return itemClip_.get(); }
    engine::Clip* itemButton() const { return itemButton_.get(); }
    engine::Clip* quitButton() const { return quitButton_.get(); }
    engine::Container* statusBar() const;
    ConfirmPanel* confirmPanel() const { return confirmPanel_.get(); }
    /// Nothing of the inventory moves: no panel opening or closing, no carousel glide.
    bool settled() const;

private:
    friend class SingleInstance<ItemManager>;
    ItemManager() = default;

    void combine(const std::string& a, const std::string& b);
    void confirm(const char* key, const std::string& a, const std::string& b,
                 std::function<void()> action, bool idleCarousel = true);
    void panelClosed();
    void addDialog(const std::shared_ptr<ConfirmPanel>& panel);
    void buildBar();
    void rebuildStatusBar();
    void itemButtonTapped();
    void quitTapped();
    void expand();
    void expanded();
    void fold();
    void folded();
    void buildNavigation();
    void discardNavigation();
    void discardBackground();

    std::vector<std::string> itemList_;
    std::vector<std::string> statusList_;
    bool isItemExpanded_ = false;
    Panel panel_ = Panel::Closed;
    std::string newItemId_;
    std::shared_ptr<Scene> nextScene_;
    std::string quitSceneId_;
    std::string inSceneId_;

    std::weak_ptr<engine::Container> itemStage_;
    std::shared_ptr<StatusBar> statusBar_;
    std::shared_ptr<engine::Container> itemClip_;
    std::shared_ptr<engine::Clip> itemBg_;
    std::shared_ptr<engine::Clip> itemButton_;
    std::shared_ptr<engine::Clip> quitButton_;
    std::shared_ptr<Navigation> navigation_;
    std::shared_ptr<ConfirmPanel> confirmPanel_;
    engine::ListenerId confirmCloseListener_ = 0;
};
