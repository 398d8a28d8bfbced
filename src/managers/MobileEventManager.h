#pragma once

#include <memory>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Subscription.h"
#include "utils/SingleInstance.h"

class ConfirmPanel;
class Main;
namespace engine {
class Application;
}

/// Connects the game to the application's life: silence in the background, the Back key asking
/// before leaving, and the exit itself.
class MobileEventManager {
public:
    static MobileEventManager& getInstance();
    /// Stops listening to the application and drops the instance.
    static void reset();

    /// Keeps the root and, when the program runs as an installed application, listens to it.
    void init(Main& root);
    /// Whether the program can close itself; "Exit Game" is offered only then.
    bool exitSupported() const { return application_ != nullptr; }
    /// Asks before exiting, over everything else.
    void readyExitApp();
    void exitApp();
    ConfirmPanel* confirmPanel() const { return confirmPanel_.get(); }

private:
    friend class SingleInstance<MobileEventManager>;
    MobileEventManager() = default;
    void release();
    void onKey(engine::Event& event);
    void exitDialogClosed();

    engine::Application* application_ = nullptr;
    Main* viewStage_ = nullptr;
    std::shared_ptr<ConfirmPanel> confirmPanel_;
    engine::Subscription activateListener_;
    engine::Subscription deactivateListener_;
    engine::Subscription keyListener_;
    engine::Subscription closeListener_;
};
