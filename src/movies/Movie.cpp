/*
 * Cuts a cutscene's text entry into a queue of lines and shows one line at each subtitle cue of
 * the clip, asking for a voice by the same count. The clip's completion and a tap on the skip
 * button both lead to the virtual `next`. `initScene` comes first, because the listeners hang on
 * the clip it hands to the base.
 */
#include "movies/Movie.h"

#include "engine/core/PointerEvent.h"
#include "managers/TextContentManager.h"
#include "managers/VoiceManager.h"

Movie::Movie(std::string subtitleId) : movieId_(std::move(subtitleId)) {}

void Movie::initScene(std::string id, std::shared_ptr<engine::Clip> clip) {
    Scene::initScene(std::move(id), std::move(clip));
    initSubtitle(movieId_);
    completeListener_ = {*mainMovie(), MOVIE_COMPLETE, [this](engine::Event&) { next(); }};
}

void Movie::initButtons() {
    Scene::initButtons();
    findSkipButton();
}

void Movie::findSkipButton() {
    // Cancelled before the search, so that a clip now without the button leaves no listener on the
    // former one.
    skipListener_.cancel();
    skipBtn_ = getBtn("skipBtn");
    if (skipBtn_) {
        skipListener_ = {*skipBtn_, engine::PointerEvent::TAP, [this](engine::Event&) { next(); }};
    }
}

void Movie::initSubtitle(const std::string& subtitleId) {
    auto& texts = TextContentManager::getInstance();
    std::string all =
        texts.textIn(texts.xmllist().child("subtitle").child("movie").child(subtitleId.c_str()));
    subtitles_.clear();
    std::size_t start = 0;
    // Empty lines are kept: "a\n\nb" gives "a", "" and "b", and an empty entry gives one empty
    // line.
    for (;;) {
        std::size_t feed = all.find('\n', start);
        subtitles_.push_back(
            all.substr(start, feed == std::string::npos ? std::string::npos : feed - start));
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    currentVoiceIndex_ = 0;
    subtitleListener_ = {*mainMovie(), UPDATE_SUBTITLE, [this](engine::Event&) { showNextLine(); }};
}

void Movie::showNextLine() {
    // A cue beyond the entry's lines clears the layer, as an empty line does.
    std::string line;
    if (!subtitles_.empty()) {
        line = std::move(subtitles_.front());
        subtitles_.pop_front();
    }
    TextContentManager::getInstance().updatePlaneSubtitle(line);
    // The index counts cues, not lines: the third cue of "credits" asks for "credits_2", even when
    // its line is empty.
    VoiceManager::getInstance().playVoice(movieId_ + "_" + std::to_string(currentVoiceIndex_));
    ++currentVoiceIndex_;
}

void Movie::next() {
    if (skipBtn_) skipBtn_->setVisible(false);
}

void Movie::removedHandler() {
    skipListener_.cancel();
    completeListener_.cancel();
    subtitleListener_.cancel();
    Scene::removedHandler();
    skipBtn_ = nullptr;
}
