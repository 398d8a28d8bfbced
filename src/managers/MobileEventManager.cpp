/*
 * Ties the application's activate, deactivate and key events to sound and to the exit question.
 * Everything hangs on the application pointer, which is set only for an installed app: while it is
 * null, no exit can be asked for or made. The Back or Home key opens a confirm panel, whose answer
 * leads to the exit and whose close event lets the item carousel move again.
 */
#include "managers/MobileEventManager.h"

#include "ConfirmPanel.h"
#include "Main.h"
#include "engine/core/Stage.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "managers/ItemManager.h"
#include "managers/TextContentManager.h"
#include "utils/SoundManager.h"

MobileEventManager& MobileEventManager::getInstance() {
    return SingleInstance<MobileEventManager>::get();
}

void MobileEventManager::reset() {
    // Uses the existing instance, so that resetting does not create a manager merely to tear it
    // down.
    if (MobileEventManager* manager = SingleInstance<MobileEventManager>::existing())
        manager->release();
    SingleInstance<MobileEventManager>::drop();
}

void MobileEventManager::release() {
    if (!application_) return;
    activateListener_.cancel();
    deactivateListener_.cancel();
    keyListener_.cancel();
    application_ = nullptr;
}

void MobileEventManager::init(Main& root) {
    viewStage_ = &root;
    engine::Application& app = engine::Platform::get().application();
    // Returning before the pointer is set leaves exitSupported() false and turns readyExitApp and
    // exitApp into no-ops.
    if (!app.installedApp()) return;
    application_ = &app;
    deactivateListener_ = {app, engine::Application::DEACTIVATE, [](engine::Event&) {
                               SoundManager::getInstance().fade("application", -1, 0);
                           }};
    activateListener_ = {app, engine::Application::ACTIVATE, [](engine::Event&) {
                             SoundManager::getInstance().fade("application", -1, 1);
                         }};
    keyListener_ = {app, engine::KeyEvent::KEY_DOWN, [this](engine::Event& e) { onKey(e); }};
}

void MobileEventManager::onKey(engine::Event& event) {
    auto* key = dynamic_cast<engine::KeyEvent*>(&event);
    if (!key) return;
    if (key->key() != engine::KeyEvent::Key::Back && key->key() != engine::KeyEvent::Key::Home)
        return;
    // The default is prevented even while the question is open, so a second press neither triggers
    // it nor stacks another dialog.
    key->preventDefault();
    if (!confirmPanel_) readyExitApp();
}

void MobileEventManager::readyExitApp() {
    if (!application_) return;
    confirmPanel_ = std::make_shared<ConfirmPanel>();
    confirmPanel_->setName("exitDialog");
    confirmPanel_->create(TextContentManager::getInstance().getDiaSubtitle("confirm_exit"),
                          [this] { exitApp(); });
    closeListener_ = {*confirmPanel_, engine::Event::CLOSE,
                      [this](engine::Event&) { exitDialogClosed(); }};
    // Above the root, so that it covers every layer and every other dialog.
    engine::Platform::get().stage().addChild(confirmPanel_);
    ItemManager::getInstance().idleNavigation(true);
}

void MobileEventManager::exitDialogClosed() {
    closeListener_.cancel();
    // Dropping the panel is what lets the next Back or Home press ask again.
    confirmPanel_.reset();
    ItemManager::getInstance().idleNavigation(false);
}

void MobileEventManager::exitApp() {
    if (application_) application_->requestExit();
}
