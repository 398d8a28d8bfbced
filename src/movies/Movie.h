#pragma once

#include <deque>
#include <memory>
#include <string>

#include "Scene.h"

/// Base of every cutscene: shows its subtitle lines on the clip's "UPDATE_SUBTITLE" cues, offers
/// the clip's skip button, and hands over to the subclass in `next` when the clip completes or
/// is skipped. The subclass records what the cutscene changed and switches on.
class Movie : public Scene {
public:
    static constexpr std::string_view MOVIE_COMPLETE = "MOVIE_COMPLETE";
    static constexpr std::string_view UPDATE_SUBTITLE = "UPDATE_SUBTITLE";

    explicit Movie(std::string subtitleId = "");

    const std::string& movieId() const { return movieId_; }
    /// The lines not shown yet.
    const std::deque<std::string>& subtitles() const { return subtitles_; }
    int currentVoiceIndex() const { return currentVoiceIndex_; }
    engine::Button* skipBtn() const { return skipBtn_; }

protected:
    void initScene(std::string id, std::shared_ptr<engine::Clip> clip);
    void initButtons() override;
    void initSubtitle(const std::string& subtitleId);
    /// Hears the clip's current "skipBtn", for clips that show theirs late.
    void findSkipButton();
    /// The cutscene is over or skipped. Subclasses call the base first, then switch on.
    virtual void next();
    void removedHandler() override;

private:
    void showNextLine();

    std::string movieId_;
    std::deque<std::string> subtitles_;
    int currentVoiceIndex_ = 0;
    engine::Button* skipBtn_ = nullptr;
    engine::Subscription skipListener_;
    engine::Subscription completeListener_;
    engine::Subscription subtitleListener_;
};
