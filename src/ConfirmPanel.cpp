/*
 * Builds a question box with two links, shows it over a dark backdrop and takes it apart again.
 * The create call must come before the panel goes on the stage, because onAdded attaches the clip
 * built there. The links respond once the inherited fade-in ends in activate; both lead to close,
 * which lets stepClose run on each frame tick until the panel is faint enough to remove. Leaving
 * the stage drops the clip, links and handler, and the added listener fires once, so a panel
 * serves for one showing.
 */
#include "ConfirmPanel.h"

#include "constants/Game.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/PointerEvent.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/Platform.h"
#include "managers/TextContentManager.h"
#include "navigation/TextLink.h"

ConfirmPanel::ConfirmPanel() {
    setName("confirmPanel");
    // The base constructor has already registered its own listener for this event, and onAdded
    // relies on the fade-in having started before it runs.
    addedListener_ = {*this, engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { onAdded(); }};
}

ConfirmPanel::~ConfirmPanel() = default;

void ConfirmPanel::create(const std::string& question, std::function<void()> confirm) {
    label_ = question;
    confirmHandler_ = std::move(confirm);
    mainMovie_ = engine::Clip::create(engine::Platform::get().assets(), "AssetConfirmPanel");
    if (!mainMovie_) return;
    auto* tf = mainMovie_->childAs<engine::TextField>("tf");
    if (tf) {
        tf->setText(question);
        tf->setMouseEnabled(false);
    }
    auto& texts = TextContentManager::getInstance();
    confirmBtn_ = std::make_shared<TextLink>();
    confirmBtn_->setName("confirm");
    confirmBtn_->setLabel(texts.getLabel("confirm"));
    cancleBtn_ = std::make_shared<TextLink>();
    cancleBtn_->setName("cancel");
    cancleBtn_->setLabel(texts.getLabel("cancle"));
    // The links stand one above the other, centred on the panel's middle like the question.
    confirmBtn_->setPosition(-confirmBtn_->localBounds().w / 2, 5);
    // With a confirm link 20 high, this one stands at y = 5 + 20 + 10 = 35.
    cancleBtn_->setPosition(-cancleBtn_->localBounds().w / 2,
                            confirmBtn_->y() + confirmBtn_->localBounds().h + 10);
    mainMovie_->addChild(confirmBtn_);
    mainMovie_->addChild(cancleBtn_);
    // The clip has its own input switches, so the links stay dead until activate although onAdded
    // turns the panel's own input on.
    mainMovie_->setMouseEnabled(false);
    mainMovie_->setMouseChildren(false);
    confirmListener_ = {*confirmBtn_, engine::PointerEvent::TAP,
                        [this](engine::Event&) { confirmTapped(); }};
    cancelListener_ = {*cancleBtn_, engine::PointerEvent::TAP, [this](engine::Event&) { close(); }};
}

void ConfirmPanel::onAdded() {
    addedListener_.cancel();
    // The fade-in has switched input off; the panel itself takes taps at once so that nothing
    // beneath it can be reached while it fades in.
    setMouseEnabled(true);
    setPosition(Game::STAGE_WIDTH / 2, Game::STAGE_HEIGHT / 2);
    // The panel's origin is the middle of the stage, so the backdrop starts half a stage up and to
    // the left. Its alpha is 255 * 0.8 = 204. It is added before the clip so that it lies behind
    // the question.
    bg_ = std::make_shared<engine::Shape>(
        engine::Rect{-Game::STAGE_WIDTH / 2, -Game::STAGE_HEIGHT / 2, Game::STAGE_WIDTH,
                     Game::STAGE_HEIGHT},
        engine::Color{0, 0, 0, static_cast<std::uint8_t>(255 * BACKDROP_OPACITY)});
    bg_->setName("bg");
    addChild(bg_);
    if (mainMovie_) addChild(mainMovie_);
}

void ConfirmPanel::activate() {
    if (!mainMovie_) return;
    mainMovie_->setMouseEnabled(true);
    mainMovie_->setMouseChildren(true);
    mainMovie_->setY(0);
}

void ConfirmPanel::confirmTapped() {
    // The action may take the panel away; keep it until it has started closing.
    auto self = shared_from_this();
    // A copy, because removal from the stage clears confirmHandler_, which would destroy the
    // function while it is still running.
    auto confirm = confirmHandler_;
    if (confirm) confirm();
    close();
}

void ConfirmPanel::close() {
    // Does nothing once removal has dropped the clip, for instance when the confirm action took
    // the panel away, or when closing is already under way.
    if (!mainMovie_ || closeListener_.active()) return;
    mainMovie_->setMouseEnabled(false);
    mainMovie_->setMouseChildren(false);
    closeListener_ = {*this, engine::Event::ENTER_FRAME, [this](engine::Event&) { stepClose(); }};
}

void ConfirmPanel::stepClose() {
    // From full opacity the steps are 0.5, 0.25, 0.125 and 0.0625, so the fourth tick falls below
    // 0.1 and ends the closing.
    setAlpha(alpha() - alpha() / 2);
    if (alpha() >= CLOSED_BELOW) return;
    closeListener_.cancel();
    auto self = shared_from_this();
    dispatch(engine::Event::CLOSE);
    // A listener to the close event may have removed the panel already, hence the test for a
    // parent; self keeps the object alive until here.
    if (parent()) parent()->removeChild(this);
}

void ConfirmPanel::onRemovedFromStage() {
    FadeSprite::onRemovedFromStage();
    closeListener_.cancel();
    // The link listeners are released before the links they listen to are dropped below.
    confirmListener_.cancel();
    cancelListener_.cancel();
    if (bg_) removeChild(bg_.get());
    if (mainMovie_) removeChild(mainMovie_.get());
    bg_.reset();
    mainMovie_.reset();
    confirmBtn_.reset();
    cancleBtn_.reset();
    confirmHandler_ = nullptr;
}
