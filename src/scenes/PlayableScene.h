#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Scene.h"

struct HotspotRow;
struct PlaceRow;

/// A place in which the player acts: its hotspots are registered with tap handlers, its buttons
/// hide while it enters or the inventory is open, and its entry brings up the area's music.
class PlayableScene : public Scene {
public:
    using Handler = std::function<void()>;

    using Scene::Scene;

    /// Hides every registered button; clips (people, things lying about) stay.
    void hideArrows() override;
    /// Shows the registered buttons again; navigation arrows pop in.
    void showArrows() override;
    /// Whether a navigation arrow is still popping in.
    bool arrowsPoppingIn() const;

protected:
    /// Wires the hotspot `name` under "bg": hears its taps with the handler (if any), shows or
    /// hides it, and takes a hidden one out of the picture for good when `removeWhenHidden`.
    void initItem(std::string_view name, Handler handler = {}, bool visible = true,
                  bool removeWhenHidden = true);
    /// Hears taps on any object of the scene's clip (a key inside the keypad) with the handler,
    /// registered as a hotspot: hidden with the buttons and released when the scene leaves.
    void listen(engine::DisplayObject& object, Handler handler);
    /// Wires every hotspot row of the place but `except`: shown or taken out by its condition,
    /// captioned in the player's language, and heard with its reaction. A button of "bg" that no
    /// row names is taken out too, so no dead hotspot is ever shown.
    void initRows(const PlaceRow& place, std::string_view except = {});
    /// Shows the row's caption in the player's language on the hotspot's placeholder drawing.
    void captionHotspot(const HotspotRow& row);
    void introFinished() override;
    void removedHandler() override;
    /// Switches from this scene to a new scene of class T with the given exit and entry ids.
    template <typename T>
    void go(std::string outId, std::string inId) {
        switchTo(std::make_shared<T>(), std::move(outId), std::move(inId));
    }
    void switchTo(std::shared_ptr<Scene> next, std::string outId, std::string inId);

private:
    struct Hotspot {
        std::weak_ptr<engine::DisplayObject> object;
        engine::Subscription listener;
    };
    std::vector<Hotspot> hotspots_;
};
