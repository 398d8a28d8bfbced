/*
 * Fills in the labels, the play time and the stone icons once, then turns a typed name into a
 * request to the score service. A tap on the submit link only starts the panel's intro; the
 * request is made when that clip sends FINISHED_INTRO, and its answer comes back through
 * answered(), which plays the panel's outro with the result text. request_ marks a submission
 * under way, requestId_ ties an answer to it, and submitted_ bars further ones after a success.
 */
#include "movies/general/SubmitMovie.h"

#include <cmath>

#include "engine/core/PointerEvent.h"
#include "engine/widgets/TextField.h"
#include "managers/GameStatus.h"
#include "managers/ItemManager.h"
#include "managers/SaveAndLoadManager.h"
#include "managers/SceneManager.h"
#include "managers/ScoreSettings.h"
#include "managers/ServerManager.h"
#include "managers/TextContentManager.h"
#include "navigation/TextLink.h"
#include "scenes/LoadScene.h"
#include "scores/ScoreRules.h"
#include "utils/SoundManager.h"
#include "utils/TimeUtil.h"

SubmitMovie::SubmitMovie() : Movie("submit") {
    initScene("SubmitMovie", createClip("AssetSubmitMovie"));
}

SubmitMovie::~SubmitMovie() = default;

// The position of each character matters: character i shows or hides the icon "s" + i, and the
// same text goes out with the score. The order is evil, ghost_key, light, life, fire, time, wind,
// so with just the evil and wind flags set it is "1000001".
std::string SubmitMovie::stonesText() {
    GameStatus& status = GameStatus::getInstance();
    auto bit = [](bool counts) { return counts ? '1' : '0'; };
    std::string stones;
    stones += bit(status.flag("countEvilStone"));
    stones += bit(ItemManager::getInstance().hasItem("ghost_key"));
    for (const char* flag : {"countLightStone", "countLifeStone", "countFireStone",
                             "countTimeStone", "countWindStone"})
        stones += bit(status.flag(flag));
    return stones;
}

// The panel counts as well as the request, since its intro plays before the request exists and its
// outro after the request is gone.
bool SubmitMovie::busy() const {
    return request_ != nullptr || (loadPanel_ && !loadPanel_->standsStill());
}

void SubmitMovie::initButtons() {
    Movie::initButtons();
    auto& texts = TextContentManager::getInstance();
    engine::Clip* clip = mainMovie();
    if (auto* name = clip->childAs<engine::TextField>("nameText"))
        name->setText(texts.getLabel("your_name"));
    if (auto* score = clip->childAs<engine::TextField>("scoreText"))
        score->setText(texts.getLabel("your_score"));

    double seconds = GameStatus::getInstance().number("gameTime");
    // Whole seconds, rounded down: 125.9 becomes "125"; zero, a negative, NaN or infinity becomes
    // "0". The test comes before the cast because casting NaN or infinity to an integer is
    // undefined.
    time_ = std::to_string(
        std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0LL);
    if (auto* time = clip->childAs<engine::TextField>("timeText"))
        time->setText(TimeUtil::getFormatTime(std::stod(time_)));
    stones_ = stonesText();
    for (std::size_t i = 0; i < stones_.size(); ++i) {
        if (engine::DisplayObject* icon = clip->childByName("s" + std::to_string(i)))
            icon->setVisible(stones_[i] == '1');
    }

    if (engine::Clip* link = getClip("submitbtn")) {
        submitLink_ = std::make_shared<TextLink>("submitbtn", link->sharedAs<engine::Clip>());
        submitLink_->setLabel(texts.getLabel("submit"));
        // Kept in listeners_, like the other callbacks here that capture this, so that
        // removedHandler() can drop them together.
        listeners_.listen(submitLink_.get(), engine::PointerEvent::TAP,
                          [this](engine::Event&) { submitTapped(); });
    }
    input_ = clip->childAs<engine::TextField>("inputNameText");
    if (input_) {
        input_->setEditable(true);
        input_->setText("");
        listeners_.listen(input_, engine::Event::CHANGE, [this](engine::Event&) { nameChanged(); });
    }
    loadPanel_ = getClip("loadpanel");
    listeners_.listen(loadPanel_, FINISHED_INTRO, [this](engine::Event&) { startSubmission(); });
}

void SubmitMovie::introFinished() {
    Movie::introFinished();
    if (ScoreSettings::current().configured()) return;
    // Said plainly instead of a submission that cannot go anywhere.
    if (submitLink_) submitLink_->disable();
    showResult(TextContentManager::getInstance().getLabel("no_score_service"));
}

// name_ keeps the last valid text even while the field shows something else. After "Ann" is
// accepted, "Ann " waits and leaves name_ at "Ann".
void SubmitMovie::nameChanged() {
    if (trimming_ || !input_) return;
    const std::string& typed = input_->text();
    if (ScoreRules::isValidName(typed)) {
        name_ = typed;
        return;
    }
    // Typing only ever adds at the end, so a blank between two words is typed as a blank at
    // the end first: one such blank after a valid name waits for the next character (the
    // submit link does nothing meanwhile).
    if (typed.size() > 1 && typed.back() == ' ' &&
        ScoreRules::isValidName(std::string_view(typed).substr(0, typed.size() - 1)) &&
        ScoreRules::characterCount(typed) <= ScoreRules::MAX_NAME_CHARS)
        return;
    // One character comes off; a text that stays invalid (a long paste) stays as it is.
    trimming_ = true;
    // If the change is announced during this call, trimming_ makes the nested nameChanged() return
    // at once; otherwise a long invalid paste would be eaten away character by character.
    input_->backspace();
    trimming_ = false;
}

void SubmitMovie::submitTapped() {
    // One submission at a time, and none after a success.
    if (submitted_ || request_ || !input_ || !ScoreRules::isValidName(input_->text())) return;
    // Read from the field again, because name_ may lag behind what is shown.
    name_ = input_->text();
    if (loadPanel_) loadPanel_->gotoAndPlay("INTRO");
}

void SubmitMovie::startSubmission() {
    if (request_ || submitted_) return;
    available_ = true;
    request_ = ServerManager::create();
    // The id is noted and both listeners are attached before submit(), so an answer that came
    // during that call would still be matched.
    requestId_ = request_->id;
    listeners_.listen(request_.get(), ServerManager::COMPLETE,
                      [this](engine::Event& e) { answered(e, true); });
    listeners_.listen(request_.get(), ServerManager::FAIL,
                      [this](engine::Event& e) { answered(e, false); });
    request_->submit(name_, time_, stones_);
}

void SubmitMovie::answered(engine::Event& event, bool ok) {
    auto* answering = static_cast<ServerManager*>(event.target());
    // Drops the listeners for both outcomes, so one request is not handled twice.
    listeners_.dropFrom(answering);
    // Whatever it said, the request is over, so another may be tried.
    std::shared_ptr<ServerManager> done;
    // done keeps the request alive to the end of this method: answering is a raw pointer that is
    // still read below, while request_ is already empty for the next try.
    if (answering == request_.get()) done = std::move(request_);
    // An answer to an earlier request, or one that comes after the screen was removed, changes
    // nothing.
    if (answering->id != requestId_ || !available_) return;
    auto& texts = TextContentManager::getInstance();
    showResult(texts.getLabel(ok ? "submit_success" : "submit_fail"));
    if (!ok) return;
    submitted_ = true;
    SaveAndLoadManager::reset();
    if (submitLink_) submitLink_->disable();
}

void SubmitMovie::showResult(const std::string& text) {
    if (!loadPanel_) return;
    loadPanel_->gotoAndPlay("OUTRO");
    if (auto* tf = loadPanel_->childAs<engine::TextField>("tf")) tf->setText(text);
}

void SubmitMovie::next() {
    Movie::next();
    // Nothing on this screen can be tapped while the switch to the next scene is under way.
    setMouseChildren(false);
    SceneManager::getInstance().switchScene(sharedAs<Scene>(), std::make_shared<LoadScene>());
}

void SubmitMovie::playOutro(const std::string& id) {
    SoundManager::getInstance().fadeOutCurrent();
    Movie::playOutro(id);
}

void SubmitMovie::removedHandler() {
    // Cleared first so that answered() would ignore a late answer. The raw pointers into the clip
    // are nulled before the base class does its own clean-up.
    available_ = false;
    listeners_.clear();
    request_.reset();
    input_ = nullptr;
    loadPanel_ = nullptr;
    Movie::removedHandler();
}
