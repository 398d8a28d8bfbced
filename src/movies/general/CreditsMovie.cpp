/*
 * Rolls the credits text upwards at frame ticks and keeps the links a fixed gap beneath it. The
 * constructor finds the text and the links, `introFinished` fills and measures the text and starts
 * the roll, and `roll` ends itself by sending the clip to its last segment. From there `next`
 * switches to the score submission scene.
 */
#include "movies/general/CreditsMovie.h"

#include <cstdio>

#include "engine/core/PointerEvent.h"
#include "engine/widgets/TextField.h"
#include "engine/platform/Browser.h"
#include "managers/SceneManager.h"
#include "managers/TextContentManager.h"
#include "movies/general/CreditLinks.h"
#include "scenes/SceneFactory.h"
#include "utils/SoundManager.h"

namespace {
constexpr const char* LINK_NAMES[] = {"link0", "link1", "link2"};
// After the credits the player may submit a score.
constexpr const char* AFTER_CREDITS = "SubmitMovie";
}  // namespace

CreditsMovie::CreditsMovie() : Movie("credits") {
    setSceneClassName("CreditsMovie");
    initScene("CreditsMovie", createClip("AssetCreditMovie"));
    for (const auto& child : mainMovie()->children()) {
        if (child->name() == "creditText") creditText_ = dynamic_cast<engine::TextField*>(child.get());
    }
    links_ = getClip("links");
}

void CreditsMovie::playIntro(const std::string& id) {
    Movie::playIntro(id);
    SoundManager::getInstance().fadeOutCurrent();
}

void CreditsMovie::introFinished() {
    Movie::introFinished();
    SoundManager::getInstance().cross("credit");
    if (creditText_) {
        auto& texts = TextContentManager::getInstance();
        creditText_->setHtmlText(
            texts.textIn(texts.xmllist().child("subtitle").child("movie").child("credits")));
        // The field must be as tall as its text, because `placeLinks` measures from the field's
        // height. A text 500 high at y 0 gets a field of 510, and the links start at 520.
        creditText_->setSize(creditText_->boxWidth(), creditText_->textHeight() + GAP);
    }
    placeLinks();
    auto* holder = dynamic_cast<engine::Container*>(links_);
    for (std::size_t i = 0; holder && i < std::size(LINK_NAMES); ++i) {
        engine::DisplayObject* link = nullptr;
        for (const auto& child : holder->children()) {
            if (child->name() == LINK_NAMES[i]) link = child.get();
        }
        // A link the clip lacks is passed over, and a missing holder ends the loop at once.
        if (!link) continue;
        std::string name = LINK_NAMES[i];
        linkListeners_[i] = {*link, engine::PointerEvent::TAP,
                             [this, name](engine::Event&) { openLink(name); }};
    }
    rollListener_ = {*this, engine::Event::ENTER_FRAME, [this](engine::Event&) { roll(); }};
}

void CreditsMovie::roll() {
    if (!creditText_ || !links_) return;
    // At exactly 30 the text still rises once more, to put the links at 29.5; the tick after that
    // ends the roll.
    if (links_->y() < LINKS_STOP_Y) {
        // Cancelling also makes `rolling` and with it `busy` false.
        rollListener_.cancel();
        mainMovie()->gotoAndPlay("NEXT");
        // The button is looked up again because the new segment brings its own.
        findSkipButton();
    } else {
        creditText_->setY(creditText_->y() - ROLL_STEP);
    }
    placeLinks();
}

void CreditsMovie::placeLinks() {
    if (creditText_ && links_) links_->setY(creditText_->y() + creditText_->boxHeight() + GAP);
}

void CreditsMovie::openLink(const std::string& linkName) {
    std::string address = creditLinkAddress(linkName);
    if (address.empty()) {
        std::fprintf(stderr, "credits %s has no address\n", linkName.c_str());
        return;
    }
    auto opened = engine::Browser::open(address);
    if (!opened) std::fprintf(stderr, "credits %s: %s\n", linkName.c_str(), opened.error().message.c_str());
}

void CreditsMovie::next() {
    Movie::next();
    auto after = SceneFactory::create(AFTER_CREDITS);
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), after);
}

void CreditsMovie::removedHandler() {
    // The roll and the links fall silent before the base takes the scene down.
    rollListener_.cancel();
    for (auto& link : linkListeners_) link.cancel();
    Movie::removedHandler();
}
